// The promise of `meshconfig show`: loading what it writes gives the same record as loading the
// configuration it showed (compared through the record's JSON document), with and without -n,
// for the example configuration, the whole shared configuration of the updater's tests and
// random configurations from the fuzzers' generator (the hub's is in json_test.cpp).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/support/random_configuration.h"
#include "tests/support/whole_configuration.h"
#include "tests/support/captured_output.h"
#include "tests/support/config_harness.h"
#include "tests/support/memory_env.h"
#include "tests/support/show_round_trip.h"

using namespace testing_support;

namespace {

// Shows the configuration at `path` plainly and with -n, puts each shown text where `put`
// writes it (returning its path) and expects the same record from it. False when `path` does
// not load at all.
bool expectRoundTrip(const std::string& path,
                     const std::function<std::string(const std::string&)>& put) {
    for (ShowOptions options : {ShowOptions{false, false, true}, ShowOptions{true, true, true}}) {
        CapturedOutput output;  // the loads' notes
        std::optional<ShownConfiguration> shown = showConfiguration(path, options);
        if (!shown) return false;
        EXPECT_EQ(shown->status, 0) << path;
        std::string shownPath = put(shown->shown);
        std::optional<std::string> again = recordJsonOf(shownPath);
        output.stop();
        EXPECT_TRUE(again) << path << (options.onlyChanges ? " -n" : "") << "\n" << shown->shown
                           << output.out() << output.err();
        if (again) {
            EXPECT_EQ(*again, shown->json) << path << "\n" << shown->shown;
        }
        if (testing::Test::HasFailure()) return true;
    }
    return true;
}

TEST(ShowRoundTrip, TypicalExample) {
    TempDir root;
    for (const char* dir : {"log", "spool", "spool/nodelist", "spool/inbound"})
        std::filesystem::create_directory(root.file(dir));
    std::string text = readFile(sourceDir() + "/examples/typical.meshrc").value();
    for (auto [from, to] : {std::pair{"/var/log/fido", root.file("log")},
                            std::pair{"/var/spool/fido", root.file("spool")}})
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, std::strlen(from), to);
    writeFile(root.file("meshrc"), text);
    EXPECT_TRUE(expectRoundTrip(root.file("meshrc"), [&](const std::string& shown) {
        writeFile(root.file("shown"), shown);
        return root.file("shown");
    }));
}

// Every statement with a handler, includes (two of them the links' auto-create files), variables
// from the file and the environment, conditions and a changed comment character.
TEST(ShowRoundTrip, WholeSharedConfiguration) {
    updater_scene::Scene s;
    whole_configuration::configure(s);
    VariablesEnv variables;
    variables.vars[whole_configuration::kRootVariable] = s.root.path();
    ScopedEnv scoped(&variables);
    EXPECT_TRUE(expectRoundTrip(s.root.file("meshrc"), [&](const std::string& shown) {
        writeFile(s.root.file("shown"), shown);
        return s.root.file("shown");
    }));
}

TEST(ShowRoundTrip, RandomConfigurations) {
    int loaded = 0;
    const int kConfigurations = 400;
    for (std::uint32_t seed = 1; seed <= kConfigurations && !testing::Test::HasFailure(); ++seed) {
        MemoryEnv memory;
        for (const char* dir : {"/", "/cfg", "/tmp"}) memory.addDirectory(dir);
        memory.put("/cfg/meshrc", random_configuration::configuration(seed));
        memory.put("/cfg/include.cfg", random_configuration::kIncludedConfiguration);
        ScopedEnv scoped(&memory);
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + *memory.get("/cfg/meshrc"));
        loaded += expectRoundTrip("/cfg/meshrc", [&](const std::string& shown) {
            memory.put("/cfg/shown", shown);
            return std::string("/cfg/shown");
        });
    }
    // Most of them load: the property is held over many records, not over refusals.
    EXPECT_GT(loaded, kConfigurations / 2);
}

}  // namespace
