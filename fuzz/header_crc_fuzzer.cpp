// Fuzzes the readers of a nodelist's header (the checker's, the differ's and the updater's, all on
// files in memory) on arbitrary files, and checks every CRC method against the byte table on the
// same bytes, fed in pieces the input chooses.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_require.h"
#include "nodelist/crc16.h"
#include "nodelist/header_date.h"
#include "nodelist/nodelist_header.h"
#include "tests/support/memory_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    MemoryEnv memory;
    memory.put("/nl/NODELIST.262", bytes);
    {
        ScopedEnv scoped(&memory);
        int fd = memory.openFile("/nl/NODELIST.262", OpenMode::Read, 0);
        HeaderChecksum checksum = read_header_checksum(fd);
        // crc_of_rest covers the bytes from where the header reader left off to the first 0x1A.
        std::int64_t at = memory.seekFile(fd, 0, SEEK_CUR);
        FUZZ_REQUIRE(at >= 0 && static_cast<std::size_t>(at) <= size);
        std::size_t end = std::min(bytes.find('\x1A', static_cast<std::size_t>(at)), size);
        std::uint16_t rest = 0;
        crc16UpdateBytewise(rest, bytes.data() + at, end - static_cast<std::size_t>(at));
        bool readFailed = true;
        FUZZ_REQUIRE(crc_of_rest(fd, &readFailed) == rest && !readFailed);
        memory.seekFile(fd, 0, SEEK_SET);
        read_nodelist_header(fd);
        ListCrcCheck check = checkListCrc(fd);
        FUZZ_REQUIRE(!check.readFailed);
        FUZZ_REQUIRE(!check.hasCrc || check.expected == checksum.crc);
        // The checker's CRC is the same reading of the same bytes.
        FUZZ_REQUIRE(!check.hasCrc || !checksum.found || check.computed == rest);
        memory.closeFile(fd);
        // The updater's reader of the file, in memory, agrees with the reading of its first line
        // (at most 299 characters of it; a shorter file that ends inside it has none).
        std::int32_t daycount = read_header_date("/nl/NODELIST.262");
        constexpr std::size_t kLooked = 299;
        std::size_t lineEnd = bytes.find('\n');
        std::int32_t ofLine = lineEnd < kLooked ? headerLineDaycount(bytes.substr(0, lineEnd + 1))
                              : size >= kLooked ? headerLineDaycount(bytes.substr(0, kLooked))
                                                : -1;
        FUZZ_REQUIRE(daycount == ofLine);
        FUZZ_REQUIRE(daycount == -1 || daycount > 0);
        FUZZ_REQUIRE(memory.openDescriptors() == 0);
    }

    // Every method gives the byte table's CRC, whatever the pieces and the value it starts from.
    std::uint16_t expected = size >= 2 ? static_cast<std::uint16_t>(data[0] | data[1] << 8) : 0;
    std::uint16_t start = expected;
    crc16UpdateBytewise(expected, data, size);
    for (const Crc16Method& method : crc16Methods()) {
        std::uint16_t crc = start;
        std::size_t done = 0, piece = size > 0 ? 1 + data[size - 1] % 97 : 0;
        while (done < size) {
            std::size_t n = std::min(piece, size - done);
            method.update(crc, data + done, n);
            done += n;
            piece = piece * 3 + 1;
        }
        FUZZ_REQUIRE(crc == expected);
    }
    return 0;
}
