/*
 * Finds the path of the differ program. It tries beside the invocation name, or on PATH for a bare
 * name, then beside the resolved executable. Failing those, it gives the bare name.
 */
#include "src/lrenew/differ_path.h"

#include <optional>

#include "helpers/env.h"
#include "helpers/path_parts.h"

namespace {

constexpr const char* kDiffer = "lpatch";

// True when a directory of PATH holds an executable `program`.
bool onPath(const std::string& program) {
    std::optional<std::string> path = env().variable("PATH");
    if (!path) return false;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = path->find(':', begin);
        std::string dir = path->substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // An empty PATH entry stands for the current directory, so "/usr/bin::/bin" checks
        // "./lpatch" second.
        if (env().isExecutable((dir.empty() ? std::string(".") : dir) + "/" + program)) return true;
        if (end == std::string::npos) return false;
        begin = end + 1;
    }
}

}  // namespace

std::string locateDiffer(const char* argv0) {
    std::string dir = splitPath(argv0 ? argv0 : "", kStemSeparators).directory;
    // With argv0 "/opt/x/lrenew" this checks "/opt/x/lpatch". For a bare "lrenew" the directory is
    // empty, so a hit on PATH returns the bare "lpatch".
    if (dir.empty() ? onPath(kDiffer) : env().isExecutable(dir + kDiffer)) return dir + kDiffer;
    if (std::optional<std::string> self = env().executablePath()) {
        std::string beside = splitPath(*self).directory + kDiffer;
        if (env().isExecutable(beside)) return beside;
    }
    return kDiffer;
}
