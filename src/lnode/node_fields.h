#pragma once
// The fields of a nodelist entry's line: keyword, number, system, location, sysop, phone, speed
// and the flags after them.

#include <string>
#include <string_view>

/// Views of the fields of one entry's line (empty where the line ends early).
struct NodeFields {
    std::string_view system, location, sysop, phone, speed;
    std::string_view flags;  ///< everything after the speed field, commas included

    /// Calls `visit(flag)` for each flag in order; stops early when it returns false.
    template <typename Visit>
    void eachFlag(Visit&& visit) const {
        std::string_view rest = flags;
        while (!rest.empty()) {
            std::size_t comma = rest.find(',');
            std::string_view flag = rest.substr(0, comma);
            if (!flag.empty() && !visit(flag)) return;
            if (comma == std::string_view::npos) return;
            rest.remove_prefix(comma + 1);
        }
    }
};

/// The fields of `line`, an entry's whole line.
NodeFields splitNodeFields(std::string_view line);

/// True when the entry carries `flag` itself or with a value ("IBN" for "IBN" and "IBN:24554"),
/// letters compared without regard to case.
bool hasFlag(const NodeFields& fields, std::string_view flag);

/// A field as people read it: each '_' a blank.
std::string readableField(std::string_view field);
