// Fuzzes the configuration reader, preprocessor and statement dispatcher with an arbitrary file,
// loaded as a program loads it, in memory: includes reach only the fuzzer's own files, and a
// statement that stops the reading ends the input, not the fuzzer.

#include <cstdint>
#include <string>

#include "config/loading.h"
#include "fuzz/fuzz_require.h"
#include "tests/support/memory_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryEnv memory;
    memory.addDirectory("/");
    memory.addDirectory("/cfg");
    memory.addDirectory("/tmp");
    memory.put("/cfg/meshrc", std::string(reinterpret_cast<const char*>(data), size));
    // A second file the input may include (or include twice).
    memory.put("/cfg/include.cfg", "nodelist INCLUDED\nset INCLUDED=yes\n");
    {
        ScopedEnv scoped(&memory);
        ConfigLoadResult loaded = loadConfigWithStatus(std::string("/cfg/meshrc"));
        // The file in memory always opens: a load that did nothing at all means the harness broke.
        FUZZ_REQUIRE(loaded.config || loaded.exitStatus != 0);
        loaded.config.reset();
    }
    return 0;
}
