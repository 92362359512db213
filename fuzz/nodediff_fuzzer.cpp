// Fuzzes applying a nodediff as the differ does: an arbitrary nodelist and nodediff, in memory.
// Besides not crashing it must keep its promises: on success the new list carries the diff's day
// number and passes its CRC, and the deletions asked for happened; on failure nothing changed;
// no temporary file and no open descriptor is ever left.
//
// Input: flags (1 byte: delete the list, delete the diff, an earlier file of the new name), the day numbers of the list's
// and the diff's names (2 bytes each), the list's length (3 bytes), the list, the diff.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "nodelist/crc16.h"
#include "nodelist/nodediff_application.h"
#include "nodelist/nodelist_header.h"
#include "tests/support/memory_env.h"

namespace {

std::string dayName(const std::string& base, unsigned day) {
    char ext[8];
    std::snprintf(ext, sizeof ext, ".%03u", day % 1000);
    return base + ext;
}


// True when `list` as lpatch must have written it is sound: its header reads and, when it states
// a CRC, the bytes after the first line up to the end mark give that CRC.
bool soundList(MemoryEnv& memory, const std::string& path, unsigned day) {
    int fd = memory.openFile(path, OpenMode::Read, 0);
    NodelistHeader header = read_nodelist_header(fd);
    memory.closeFile(fd);
    if (!header.ok || header.day != (day % 1000)) return false;
    if (!header.has_crc) return true;
    const std::string& bytes = *memory.get(path);
    std::size_t begin = bytes.find('\n') + 1;
    std::size_t end = bytes.find('\x1A', begin);
    std::uint16_t crc;
    crc16_init(crc);
    crc16UpdateBytewise(crc, bytes.data() + begin, (end == std::string::npos ? bytes.size() : end) - begin);
    return crc == header.crc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    unsigned flags = data[0];
    unsigned listDay = (data[1] | unsigned{data[2]} << 8) % 1000, diffDay = (data[3] | unsigned{data[4]} << 8) % 1000;
    std::size_t listLength = data[5] | std::size_t{data[6]} << 8 | std::size_t{data[7]} << 16;
    std::string rest(reinterpret_cast<const char*>(data + 8), size - 8);
    if (listLength > rest.size()) listLength = rest.size();
    std::string list = rest.substr(0, listLength), diff = rest.substr(listLength);

    std::string listName = dayName("/nl/NODELIST", listDay), diffName = dayName("/in/NODEDIFF", diffDay);
    std::string newName = dayName("/nl/NODELIST", diffDay);
    MemoryEnv memory;
    memory.put(listName, list);
    memory.put(diffName, diff);
    bool earlier = (flags & 4) && newName != listName;
    if (earlier) memory.put(newName, "an earlier file of this name\r\n");
    std::vector<std::string> before = memory.names();

    ScopedEnv scoped(&memory);
    NodediffResult result = applyNodediff({listName, diffName, (flags & 1) != 0, (flags & 2) != 0});
    int code = result.ok ? 0 : 8;

    FUZZ_REQUIRE(memory.openDescriptors() == 0);
    if (code == 0) {
        FUZZ_REQUIRE(memory.get(newName) && soundList(memory, newName, diffDay));
        FUZZ_REQUIRE(((flags & 1) != 0) == (memory.get(listName) == nullptr));
        FUZZ_REQUIRE(((flags & 2) != 0) == (memory.get(diffName) == nullptr));
        for (const std::string& name : memory.names()) FUZZ_REQUIRE(name == newName || name == listName || name == diffName);
    } else {
        FUZZ_REQUIRE(code == 8);
        // The in-memory file system never fails a deletion, so a failure changes nothing at all:
        // no new list, no deletion, an earlier file of the new name kept.
        FUZZ_REQUIRE(memory.names() == before);
        FUZZ_REQUIRE(*memory.get(listName) == list && *memory.get(diffName) == diff);
        if (earlier) FUZZ_REQUIRE(*memory.get(newName) == "an earlier file of this name\r\n");
    }
    return 0;
}
