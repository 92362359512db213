// Fuzzes the `unpack` statement and the signature matcher together: the input's first part holds
// unpack statement values (one per line, read as a configuration), the rest is the file matched
// against the definitions they made.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/loading.h"
#include "config/record/unpack_matcher.h"
#include "fuzz/fuzz_require.h"
#include "tests/support/memory_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t cut = input.find('\0');
    std::string statements = input.substr(0, cut), file = cut == std::string::npos ? "" : input.substr(cut + 1);
    std::string configuration;
    for (std::size_t begin = 0; begin <= statements.size();) {
        std::size_t end = statements.find('\n', begin);
        if (end == std::string::npos) end = statements.size();
        configuration += "unpack " + statements.substr(begin, end - begin) + "\n";
        begin = end + 1;
    }

    MemoryEnv memory;
    memory.addDirectory("/tmp");
    memory.put("/cfg/meshrc", configuration);
    memory.put("/in/ARCHIVE", file);
    {
        ScopedEnv scoped(&memory);
        ConfigLoadResult loaded = loadConfigWithStatus(std::string("/cfg/meshrc"));
        // The file in memory always opens: a load that did nothing at all means the harness broke.
        FUZZ_REQUIRE(loaded.config || loaded.exitStatus != 0);
        if (loaded.config) {
            int fd = memory.openFile("/in/ARCHIVE", OpenMode::Read, 0);
            UnpackMatch match = matchUnpackDef(fd, loaded.config->unpacks);
            memory.closeFile(fd);
            FUZZ_REQUIRE(!(match.def && match.seekFailed));  // a failed seek never matches
            loaded.config.reset();
        }
    }
    return 0;
}
