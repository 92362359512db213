// Fuzzes the readers of a nodelist's header (the checker's, the differ's and the updater's) on
// arbitrary files, and checks every CRC method against the byte table on the same bytes, fed in
// pieces the input chooses.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_require.h"
#include "fuzz/memory_env.h"
#include "nodelist/crc16.h"
#include "nodelist/nodelist_header.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    MemoryEnv memory;
    memory.put("/nl/NODELIST.262", bytes);
    {
        ScopedEnv scoped(&memory);
        int fd = memory.openFile("/nl/NODELIST.262", OpenMode::Read, 0);
        HeaderChecksum checksum = read_header_checksum(fd);
        if (checksum.found) crc_of_rest(fd);
        memory.seekFile(fd, 0, SEEK_SET);
        read_nodelist_header(fd);
        ListCrcCheck check = checkListCrc(fd);
        FUZZ_REQUIRE(!check.hasCrc || check.expected == checksum.crc);
        memory.closeFile(fd);
        std::int32_t daycount = read_header_date("/nl/NODELIST.262");
        FUZZ_REQUIRE(daycount == -1 || daycount > 0);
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
