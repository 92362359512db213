// Fuzzes `meshconfig show` with an arbitrary configuration, in memory as the configuration
// fuzzer keeps it: whatever loads, shown plainly and with -n --origin and loaded again, gives the
// same record (their JSON documents are equal), unless show said that its output cannot.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_require.h"
#include "tests/support/random_configuration.h"
#include "tests/support/memory_env.h"
#include "tests/support/show_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryEnv memory;
    for (const char* dir : {"/", "/cfg", "/tmp"}) memory.addDirectory(dir);
    memory.put("/cfg/meshrc", std::string(reinterpret_cast<const char*>(data), size));
    memory.put("/cfg/include.cfg", random_configuration::kIncludedConfiguration);
    ScopedEnv scoped(&memory);
    for (ShowOptions options : {ShowOptions{false, false, true}, ShowOptions{true, true, true}}) {
        std::optional<testing_support::ShownConfiguration> shown =
            testing_support::showConfiguration("/cfg/meshrc", options);
        if (!shown || shown->status != 0) return 0;
        memory.put("/cfg/shown", shown->shown);
        std::optional<std::string> again = testing_support::recordJsonOf("/cfg/shown");
        FUZZ_REQUIRE(again.has_value());
        FUZZ_REQUIRE(*again == shown->json);
    }
    return 0;
}
