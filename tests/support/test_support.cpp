/*
 * Test plumbing: temporary directories removed with their contents, whole-file reads and writes,
 * and starting programs in a forked child with a fixed environment. Every child gets PATH set to
 * toolPath, LC_ALL=C, a few inherited variables and then the caller's overrides. runProgram waits
 * and captures stdout and stderr, while BackgroundRun leaves the child running in its own process
 * group until kill or wait. It also locates the built programs, the source tree and the real-world
 * data.
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "helpers/process_end.h"

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir() {
    std::string templ = (fs::temp_directory_path() / "lkit-test-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable, NUL-terminated
    // buffer rather than the string's own storage.
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything removable again (tests may have changed permissions).
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // All errors are swallowed through ec, so a destructor never throws even when removal fails.
    fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symlink still counts as existing.
    return fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorted, because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

const std::string& toolPath() {
    // Static, so the link directory lives until the test binary exits.
    static const TempDir links;
    static const std::string path = [] {
        const char* inherited = std::getenv("PATH");
        std::istringstream dirs(inherited && *inherited ? inherited : "/usr/local/bin:/usr/bin:/bin");
        for (std::string dir; std::getline(dirs, dir, ':');) {
            std::error_code ec;
            if (dir.empty() || !fs::is_directory(dir, ec)) continue;
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                std::string name = entry.path().filename().string();
                // These names are never linked, so the PATH handed to children cannot resolve
                // them.
                if (name == "lrenew" || name == "lpatch" || name == "lcheck" || name == "ldiff" || name == "lnode")
                    continue;
                if (access(entry.path().c_str(), X_OK) != 0 || fs::is_directory(entry.path(), ec)) continue;
                fs::create_symlink(entry.path(), links.file(name), ec);  // the first of a name wins
            }
        }
        return links.path();
    }();
    return path;
}

namespace {
std::string slurp(int fd) {
    std::string data;
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<std::size_t>(n));
    return data;
}
}  // namespace

namespace {

// The variables a started program inherits from the tests' own environment.
const char* const kInherited[] = {"HOME", "TZ", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"};

// In a forked child: the working directory and the environment of the program to start.
void prepareChild(const std::string& cwd, const std::map<std::string, std::optional<std::string>>& vars,
                  const std::vector<std::pair<std::string, std::string>>& inherited) {
    // A failed chdir ends the child with 126; a failed exec ends it with 127. Both reach the
    // caller as the exit code.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    // Base variables are set first, then vars, so vars override them, and a nullopt in vars
    // removes even PATH or LC_ALL.
    clearenv();
    for (const auto& [k, v] : inherited) setenv(k.c_str(), v.c_str(), 1);
    for (const auto& [k, v] : vars) {
        if (v) setenv(k.c_str(), v->c_str(), 1);
        else unsetenv(k.c_str());
    }
}

[[noreturn]] void execute(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execvp looks argv[0] up in the PATH prepareChild just set, that is among toolPath's links.
    execvp(args[0], args.data());
    _exit(127);
}

// What prepareChild sets before `vars`, gathered before the fork.
std::vector<std::pair<std::string, std::string>> baseEnvironment() {
    // Gathered in the parent: the child clears its environment before using these, and toolPath's
    // one-time setup runs here rather than in every child.
    std::vector<std::pair<std::string, std::string>> base = {{"PATH", toolPath()}, {"LC_ALL", "C"}};
    for (const char* name : kInherited)
        if (const char* value = std::getenv(name)) base.emplace_back(name, value);
    return base;
}

// exit(3) gives 3; death by SIGKILL (9) gives 137.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

BackgroundRun::BackgroundRun(const std::vector<std::string>& argv, const std::string& cwd,
                             const std::map<std::string, std::optional<std::string>>& vars) {
    auto base = baseEnvironment();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The child leads a new process group whose id is its pid, so kill(-pid_) also reaches
        // anything it starts.
        setpgid(0, 0);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        prepareChild(cwd, vars, base);
        execute(argv);
    }
    setpgid(pid_, pid_);  // also here, so the group exists before any kill
}

BackgroundRun::~BackgroundRun() {
    // Not yet reaped: the whole group is killed and then reaped, so no child outlives the object.
    if (status_ != -1) return;
    ::kill(-pid_, SIGKILL);
    wait();
}

void BackgroundRun::kill(int signal, bool wholeGroup) { ::kill(wholeGroup ? -pid_ : pid_, signal); }

int BackgroundRun::wait() {
    if (status_ == -1) {
        int status = 0;
        // The child is reaped only once; status_ holds -1 until then, and later calls return the
        // cached code.
        waitpid(pid_, &status, 0);
        status_ = exitCodeOf(status);
    }
    // Children the program left (when only it was killed) finish on their own.
    while (::kill(-pid_, 0) == 0) usleep(2000);
    return status_;
}

RunResult runProgram(const std::vector<std::string>& argv, const std::string& cwd,
                     const std::map<std::string, std::optional<std::string>>& vars,
                     const std::function<void()>& inChild) {
    // Output goes to files rather than pipes, so a child writing much cannot block while the
    // parent sits in waitpid; the directory is removed on return.
    TempDir capture;
    std::string outPath = capture.file("out"), errPath = capture.file("err");
    auto base = baseEnvironment();
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int in = open("/dev/null", O_RDONLY);
        dup2(o, 1);
        dup2(e, 2);
        dup2(in, 0);
        prepareChild(cwd, vars, base);
        // Runs in the child after the environment is set and before exec.
        if (inChild) inChild();
        execute(argv);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.exitCode = exitCodeOf(status);
    int fo = open(outPath.c_str(), O_RDONLY), fe = open(errPath.c_str(), O_RDONLY);
    r.out = slurp(fo);
    r.err = slurp(fe);
    close(fo);
    close(fe);
    return r;
}

namespace {
void throwingEnd(int status, bool abnormal) { throw ProcessEnded{status, abnormal}; }
}  // namespace

// Installs a handler that turns a process end into a thrown ProcessEnded for this object's
// lifetime; the destructor restores the previous handler.
CatchProcessEnd::CatchProcessEnd() : previous_(setProcessEndHandler(throwingEnd)) {}
CatchProcessEnd::~CatchProcessEnd() { setProcessEndHandler(previous_); }

const char* programPath(const char* name) {
    // The map keeps each string at a fixed place, so the returned pointer stays valid for the rest
    // of the run.
    static std::map<std::string, std::string> paths;
    auto [it, added] = paths.try_emplace(name);
    if (added) {
        const char* dir = std::getenv("LKIT_PROGRAM_DIR");
        // With LKIT_PROGRAM_DIR=/opt/b and name ldiff the path is /opt/b/ldiff; an unset or empty
        // variable falls back to the build directory.
        it->second = std::string(dir && *dir ? dir : LKIT_PROGRAM_BUILD_DIR) + "/" + name;
    }
    return it->second.c_str();
}

std::string sourceDir() { return LKIT_SOURCE_DIR; }

std::optional<std::string> realWorldDir() {
    const char* elsewhere = std::getenv("LKIT_REALWORLD_DIR");
    fs::path p = elsewhere && *elsewhere ? fs::path(elsewhere)
                                         : fs::path(LKIT_SOURCE_DIR) / ".." / "shared" / "data" / "realworld";
    std::error_code ec;
    // canonical resolves the .. in the default path; a missing directory gives nullopt, which
    // callers treat as absent data.
    if (fs::is_directory(p, ec)) return fs::canonical(p, ec).string();
    return std::nullopt;
}

}  // namespace testing_support
