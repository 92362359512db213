#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// An archiver that packs: its name and the command template that creates an archive.
struct PackDef {
    std::string name;
    std::string call;  ///< contains "$a" and "$f"
};

/// An archiver that unpacks: the signature that recognises its archives and the command template.
struct UnpackDef {
    std::int32_t offset = 0;                ///< from the start when >= 0, from the end when < 0
    std::vector<std::uint8_t> matchCode;    ///< signature bytes, wildcard nibbles 0
    std::vector<std::uint8_t> mask;         ///< per byte 0xF0 / 0x0F for significant nibbles
    std::string call;                       ///< contains "$a"
    /// Number of bytes in matchCode and mask.
    std::size_t codeSize() const { return matchCode.size(); }
};
