// The packaged service's sandbox: systemd rates it safe, and under its restrictions (applied by
// service_sandbox where no systemd runs services) a run still unpacks with the real archivers,
// applies the nodediff with lpatch and names the process that holds the lock.

#include <gtest/gtest.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <sstream>

#include "tests/support/updater_scene.h"
#include "tests/support/requirements.h"

namespace {

using testing_support::readFile;
using testing_support::runProgram;
using testing_support::TempDir;
using updater_scene::Scene;

// The environment of a sandboxed run: the programs as the service finds them (the tests' own
// PATH lies in /tmp, which the service does not share) and, in a sanitized build, no leak check
// (LeakSanitizer needs ptrace, which the service's system calls leave out; every other test
// checks for leaks).
std::map<std::string, std::optional<std::string>> sandboxed(std::map<std::string, std::optional<std::string>> vars = {}) {
    vars["PATH"] = "/usr/bin:/bin";
    const char* asan = std::getenv("ASAN_OPTIONS");
    vars["ASAN_OPTIONS"] = std::string(asan && *asan ? asan : "") + (asan && *asan ? ":" : "") +
                           "verify_asan_link_order=0:detect_leaks=0";
    return vars;
}

// The packaged service as installed under /usr.
std::string serviceUnit() {
    std::string unit = readFile(testing_support::sourceDir() + "/packaging/systemd/lrenew.service.in").value();
    unit.replace(unit.find("@LKIT_BINDIR@"), 13, "/usr/bin");
    unit.replace(unit.find("@LKIT_UNIT_MESHRC@"), 18, "Environment=MESHRC=/etc/fido/config");
    return unit;
}

// The values of every `key`= line of `unit`, in order.
std::vector<std::string> settings(const std::string& unit, const std::string& key) {
    std::vector<std::string> values;
    std::istringstream lines(unit);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) values.push_back(line.substr(key.size() + 1));
    return values;
}

// The system calls of `set` ("@system-service") as systemd defines it, nested sets expanded.
std::set<std::string> systemCallSet(const std::string& set) {
    auto listed = runProgram({"systemd-analyze", "syscall-filter", set});
    if (listed.exitCode != 0) throw std::runtime_error("systemd-analyze syscall-filter " + set + ": " + listed.err);
    std::set<std::string> calls;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    ", 0) != 0 || line[4] == '#') continue;
        std::string name = line.substr(4);
        if (name[0] == '@') {
            calls.merge(systemCallSet(name));
        } else {
            calls.insert(name);
        }
    }
    return calls;
}

// The calls the service's SystemCallFilter= lines allow: the sets named, less those after "~".
std::set<std::string> allowedSystemCalls(const std::string& unit) {
    std::set<std::string> allowed;
    for (const std::string& value : settings(unit, "SystemCallFilter")) {
        bool deny = value[0] == '~';
        std::istringstream words(value.substr(deny ? 1 : 0));
        for (std::string word; words >> word;) {
            std::set<std::string> calls = word[0] == '@' ? systemCallSet(word) : std::set<std::string>{word};
            for (const std::string& call : calls) deny ? (void)allowed.erase(call) : (void)allowed.insert(call);
        }
    }
    return allowed;
}

TEST(ServiceSandbox, SystemdRatesTheServiceSafe) {
    if (!testing_support::toolAvailable("systemd-analyze"))
        LKIT_SKIP_UNLESS_REQUIRED("tools", "systemd-analyze (systemd) not available");
    TempDir dir;
    testing_support::writeFile(dir.file("lrenew.service"), serviceUnit());

    auto rated = runProgram({"systemd-analyze", "security", "--offline=yes", dir.file("lrenew.service")});

    std::smatch exposure;
    ASSERT_TRUE(std::regex_search(rated.out, exposure, std::regex("Overall exposure level for lrenew.service: ([0-9.]+)")))
        << rated.out << rated.err;
    EXPECT_LE(std::stod(exposure[1]), 2.0) << rated.out;
    RecordProperty("exposure", exposure[1].str());
}

TEST(ServiceSandbox, UnpackersAndLpatchRunInIt) {
    if (std::string(SERVICE_SANDBOX_PATH).empty())
        LKIT_SKIP_UNLESS_REQUIRED("tools", "service_sandbox was built without libseccomp");
    if (!testing_support::toolAvailable("systemd-analyze"))
        LKIT_SKIP_UNLESS_REQUIRED("tools", "systemd-analyze (systemd) not available");
    if (::geteuid() != 0) GTEST_SKIP() << "the sandbox's namespaces need root";
    // What the emulation applies is what the unit asks for.
    std::string unit = serviceUnit();
    for (const char* setting : {"PrivateNetwork=yes", "ProtectSystem=strict", "NoNewPrivileges=yes",
                                "CapabilityBoundingSet=\n", "MemoryDenyWriteExecute=yes",
                                "RestrictAddressFamilies=AF_UNIX", "SystemCallErrorNumber=EPERM"})
        ASSERT_NE(unit.find(std::string("\n") + setting), std::string::npos) << setting;
    TempDir dir;
    std::string calls;
    for (const std::string& call : allowedSystemCalls(unit)) calls += call + "\n";
    testing_support::writeFile(dir.file("syscalls"), calls);

    struct Case {
        const char* pack;
        char letter;
    };
    for (Case c : {Case{"arc a", 'A'}, Case{"arj a", 'J'}, Case{"zip -q", 'Z'}, Case{"7z a -bd", '7'}}) {
        SCOPED_TRACE(c.pack);
        Scene s;
        // The scene stands in for the spool and log directories the unit makes writable; the
        // programs under test stay where they were built, read-only (the service finds its own in
        // /usr/bin, which it shares).
        std::vector<std::string> sandbox{SERVICE_SANDBOX_PATH,
                                         "--syscalls",
                                         dir.file("syscalls"),
                                         "--readable",
                                         std::filesystem::path(LRENEW_PATH).parent_path(),
                                         "--writable",
                                         s.root.path(),
                                         "--"};
        auto issues = s.putInstanceAndWeeks(7, 1);
        std::string archive = "NODEDIFF." + std::string(1, c.letter) + Scene::ext(s.today).substr(1);
        s.putPackedDiff(c.pack, archive, issues[1].diff);
        s.configure(std::string(updater_scene::kArcUnpack) + updater_scene::kArjUnpack + updater_scene::kZipUnpack +
                    "unpack \"7z e -y -bd -o$p $a\" 0 377abcaf271c\n" + "nodelist NODELIST\n" + s.diffUpdateLine());

        // First the sandbox's own proof: nothing outside the scene is written (here: beside the
        // sandbox program), no network.
        std::string probe = std::filesystem::path(SERVICE_SANDBOX_PATH).parent_path() / "sandbox-probe";
        std::vector<std::string> outside = sandbox;
        outside.insert(outside.end(), {"/bin/sh", "-c", "touch " + probe + " || /usr/bin/python3 -c 'import socket; socket.socket()'"});
        EXPECT_NE(runProgram(outside, s.root.path(), sandboxed()).exitCode, 0);
        EXPECT_FALSE(testing_support::exists(probe));

        // A run kept waiting by another holder of the lock names it.
        int held = ::open((s.nodelistDir + "lrenew.lock").c_str(), O_RDONLY | O_CREAT, 0600);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        auto waited = s.run(sandbox, sandboxed({{"LRENEW_LOCK_WAIT", "1"}}));
        EXPECT_EQ(waited.exitCode, 8);
        EXPECT_NE(waited.err.find("(process " + std::to_string(::getpid()) + ", running for "), std::string::npos)
            << waited.err;
        ::close(held);

        auto r = s.run(sandbox, sandboxed());

        EXPECT_EQ(r.exitCode, 0) << r.out << r.err << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list) << s.log();
        EXPECT_FALSE(testing_support::exists(s.nodelistDir + "lrenew.tmp"));
    }
}

}  // namespace
