#pragma once
// Shared test helpers: temporary directories, files, running the built programs, and observing
// the process-end routine without ending the test program.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    /// The directory's path (no trailing slash).
    const std::string& path() const { return path_; }
    /// `path()/name`.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Writes `bytes` to `path`, creating or replacing it.
void writeFile(const std::string& path, const std::string& bytes);
/// The whole content of `path`; nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
/// True when `path` exists (any kind of object).
bool exists(const std::string& path);
/// The names in directory `dir`, sorted.
std::vector<std::string> listDir(const std::string& dir);

/// What a finished program printed and how it ended.
struct RunResult {
    int exitCode = -1;  ///< exit status, or 128 + signal
    std::string out;    ///< standard output
    std::string err;    ///< standard error
};

/// A directory of links to every program on the PATH the tests were started with, except lkit's own
/// (lrenew, lpatch, lcheck, ldiff, lnode): the PATH of every program the tests start, so an installed
/// lkit, or anything else of that name early on PATH, never takes part in a test.
const std::string& toolPath();

/// Runs `argv` (argv[0] a path, or a name looked up on `toolPath()`) in `cwd` with an environment
/// of its own: PATH `toolPath()`, LC_ALL=C, and only HOME, TZ and the sanitizers' options taken
/// over from the tests' own; `vars` set on top (a value of nullopt unsets). `inChild`, when given,
/// runs in the child just before the program starts (to set a limit).
RunResult runProgram(const std::vector<std::string>& argv, const std::string& cwd = "",
                     const std::map<std::string, std::optional<std::string>>& vars = {},
                     const std::function<void()>& inChild = {});

/// A program running in the background in a process group of its own, its output discarded.
class BackgroundRun {
public:
    /// Starts `argv` in `cwd` with the environment runProgram gives, plus `vars`.
    BackgroundRun(const std::vector<std::string>& argv, const std::string& cwd,
                  const std::map<std::string, std::optional<std::string>>& vars);
    /// Kills what is still running and waits for the whole group.
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    /// Sends `signal` to the program, or to its whole process group (its children too).
    void kill(int signal, bool wholeGroup);
    /// Waits for the program and then for every process left in its group; the program's exit
    /// status, or 128 + signal.
    int wait();

private:
    pid_t pid_;
    int status_ = -1;
};

/// Thrown by the test process-end handler instead of ending the test program.
struct ProcessEnded {
    int status;
    bool abnormal;
};

/// Installs a process-end handler that throws ProcessEnded; restores the previous on destruction.
class CatchProcessEnd {
public:
    CatchProcessEnd();
    ~CatchProcessEnd();
    CatchProcessEnd(const CatchProcessEnd&) = delete;
    CatchProcessEnd& operator=(const CatchProcessEnd&) = delete;

private:
    void (*previous_)(int, bool);
};

/// The built program `name` ("lrenew", "lpatch", "lcheck", "ldiff", "meshconfig", "lnode") the tests run: from the
/// directory LKIT_PROGRAM_DIR names when it is set (so the same tests run against another build
/// of the programs, a release build for instance), else from this build.
const char* programPath(const char* name);

/// Path of the source tree (for scripts) and of the real-world data folder beside the project.
std::string sourceDir();
/// The real-world data folder: LKIT_REALWORLD_DIR when set, else `../shared/data/realworld`
/// relative to the project root; nullopt when absent.
std::optional<std::string> realWorldDir();

}  // namespace testing_support

#define LCHECK_PATH (::testing_support::programPath("lcheck"))
#define LPATCH_PATH (::testing_support::programPath("lpatch"))
#define LDIFF_PATH (::testing_support::programPath("ldiff"))
#define LRENEW_PATH (::testing_support::programPath("lrenew"))
#define MESHCONFIG_PATH (::testing_support::programPath("meshconfig"))
#define LNODE_PATH (::testing_support::programPath("lnode"))
