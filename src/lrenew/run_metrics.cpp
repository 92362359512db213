#include "src/lrenew/run_metrics.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/guarded_directory.h"
#include "helpers/path_parts.h"

namespace {

// The previous file is read up to this many bytes, and lines up to this long: a file of a
// thousand nodelists takes a few hundred kilobytes.
constexpr std::uint64_t kMostPreviousBytes = std::uint64_t{4} << 20;
constexpr std::size_t kMostLineBytes = std::size_t{64} << 10;
// The tag of the temporary name the file is written under before it gets its name.
constexpr const char* kTemporaryTag = ".metrics-";

const char* const kNodes = "lrenew_nodelist_last_update_nodes";
const char* const kWhen = "lrenew_nodelist_last_update_timestamp_seconds";

// Midnight UTC of day count `daycount`, as Unix time (day count 2440588 is 1970-01-01).
long long midnightOf(std::int32_t daycount) { return (static_cast<long long>(daycount) - 2440588) * 86400; }

// The length of the valid UTF-8 character that starts `text` at `at`, 0 when none does.
std::size_t utf8Length(const std::string& text, std::size_t at) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    // Overlong forms and surrogates are not valid either.
    unsigned char d = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
    if ((length == 2 && c < 0xC2) || (length == 3 && c == 0xE0 && d < 0xA0) || (length == 3 && c == 0xED && d >= 0xA0) ||
        (length == 4 && c == 0xF0 && d < 0x90) || (length == 4 && (c > 0xF4 || (c == 0xF4 && d >= 0x90))))
        return 0;
    return length;
}

// The samples of the file as it was, line by line, by the label of their nodelist (as written):
// family -> label -> lines.
struct PreviousFile {
    std::map<std::string, std::map<std::string, std::string>> byNodelist;
};

// The family and the nodelist label (as written) of sample line `line`; false for other lines.
bool sampleOf(const std::string& line, std::string& family, std::string& label) {
    if (line.empty() || line[0] == '#') return false;
    std::size_t end = line.find_first_of("{ ");
    if (end == std::string::npos) return false;
    family = line.substr(0, end);
    label.clear();
    const std::string open = "{nodelist=\"";
    if (line.compare(end, open.size(), open) != 0) return true;
    std::size_t at = end + open.size();
    for (; at < line.size() && line[at] != '"'; ++at)
        if (line[at] == '\\') ++at;
    if (at >= line.size()) return false;
    label = line.substr(end + open.size(), at - end - open.size());
    return true;
}

PreviousFile previousFile(const GuardedDirectory& dir, const std::string& name) {
    PreviousFile previous;
    FileHandle file(env().openFileAt(dir.fd(), name, OpenMode::Read, 0));
    if (!file.isOpen()) return previous;
    std::optional<FileStatus> st = env().fileStatus(file.fd());
    if (!st || st->kind != FileStatus::Kind::Regular) return previous;
    std::string line, family, label;
    bool tooLong = false;
    char buffer[8192];
    std::uint64_t read = 0;
    for (long n; read < kMostPreviousBytes && (n = env().readFile(file.fd(), buffer, sizeof buffer)) > 0;) {
        read += static_cast<std::uint64_t>(n);
        for (long i = 0; i < n; ++i) {
            char c = buffer[i];
            if (c != '\n') {
                if (line.size() < kMostLineBytes) line += c;
                else tooLong = true;
                continue;
            }
            if (!tooLong && sampleOf(line, family, label) && !label.empty())
                previous.byNodelist[family][label] += line + "\n";
            line.clear();
            tooLong = false;
        }
    }
    return previous;
}

void metric(std::string& out, const char* name, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " gauge\n";
}

// The samples of `family` the previous file held for every nodelist.
std::string everyNodelist(const PreviousFile& previous, const char* family) {
    std::string lines;
    auto found = previous.byNodelist.find(family);
    if (found == previous.byNodelist.end()) return lines;
    for (const auto& [label, text] : found->second) lines += text;
    return lines;
}

// The text of the file for `metrics`, carrying over from `previous` what this run did not find.
// What the file said of nodelist `label` (as written) in `family`.
std::string carried(const PreviousFile& previous, const char* family, const std::string& label) {
    auto found = previous.byNodelist.find(family);
    if (found == previous.byNodelist.end()) return std::string();
    auto lines = found->second.find(label);
    return lines == found->second.end() ? std::string() : lines->second;
}

// The samples of a nodelist in a family: its lines, or none to keep what the file said.
using Samples = std::function<std::optional<std::string>(const NodelistMetrics& n, const std::string& label)>;

// Family `name` for every nodelist: `samples` gives each nodelist the run looked at its lines; a
// run that looked at none, and the nodelists a stopped run did not come to, keep the file's.
void family(std::string& out, const char* name, const char* help, const RunMetrics& metrics,
            const PreviousFile& previous, const Samples& samples) {
    metric(out, name, help);
    if (!metrics.lookedAtNodelists) out += everyNodelist(previous, name);
    for (const NodelistMetrics& n : metrics.nodelists) {
        std::string label = metricsLabelValue(n.name);
        out += samples(n, label).value_or(carried(previous, name, label));
    }
    for (const std::string& n : metrics.notLookedAt) out += carried(previous, name, metricsLabelValue(n));
}

// One sample line of nodelist `label` in family `name`, or "" for none.
std::string sample(const char* name, const std::string& label, std::optional<long long> value) {
    return value ? std::string(name) + "{nodelist=\"" + label + "\"} " + std::to_string(*value) + "\n" : std::string();
}

// The text of the file for `metrics`, carrying over from `previous` what this run did not find.
std::string metricsText(const RunMetrics& metrics, const PreviousFile& previous) {
    std::string out;
    metric(out, "lrenew_last_run_timestamp_seconds", "When the last lrenew run ended (Unix time).");
    out += "lrenew_last_run_timestamp_seconds " + std::to_string(static_cast<long long>(metrics.ended)) + "\n";
    metric(out, "lrenew_exit_code",
           "The exit code of the last lrenew run: 0 good, 4 needs attention, 8 failed, 69 and 78 no usable configuration.");
    out += "lrenew_exit_code " + std::to_string(metrics.exitCode) + "\n";
    metric(out, "lrenew_nodelists", "The nodelists the last run looked at.");
    out += "lrenew_nodelists " + std::to_string(metrics.nodelists.size()) + "\n";

    const char* const date = "lrenew_nodelist_date_timestamp_seconds";
    family(out, date, "The date in the header of the nodelist's list (its midnight, UTC).", metrics, previous,
           [&](const NodelistMetrics& n, const std::string& label) {
               return sample(date, label, n.date == -1 ? std::nullopt : std::optional<long long>(midnightOf(n.date)));
           });
    const char* const age = "lrenew_nodelist_age_days";
    family(out, age, "Days from the date of the nodelist's list to the day of the last run.", metrics, previous,
           [&](const NodelistMetrics& n, const std::string& label) {
               return sample(age, label, n.date == -1 ? std::nullopt : std::optional<long long>(metrics.today - n.date));
           });
    const char* const finding = "lrenew_nodelist_finding";
    family(out, finding, "What the last run found for the nodelist: 0 good, 4 needs attention, 8 failed.", metrics,
           previous, [&](const NodelistMetrics& n, const std::string& label) {
               return sample(finding, label, exitCodeOf(n.finding));
           });
    // A nodelist this run did not update keeps what the file said of its last update.
    family(out, kNodes, "Nodes the nodelist's last update added, removed and changed.", metrics, previous,
           [](const NodelistMetrics& n, const std::string& label) -> std::optional<std::string> {
               if (!n.change) return std::nullopt;
               std::string lines;
               for (auto [change, count] : {std::pair{"added", n.change->added}, std::pair{"removed", n.change->removed},
                                            std::pair{"changed", n.change->changed}})
                   lines += std::string(kNodes) + "{nodelist=\"" + label + "\",change=\"" + change + "\"} " +
                            std::to_string(count) + "\n";
               return lines;
           });
    family(out, kWhen, "When the nodelist's last update was made (Unix time).", metrics, previous,
           [&](const NodelistMetrics& n, const std::string& label) -> std::optional<std::string> {
               if (!n.change) return std::nullopt;
               return sample(kWhen, label, static_cast<long long>(metrics.ended));
           });
    return out;
}

// Removes the temporary names of writers of `name` in `dir` that no longer run (killed before
// they gave the file its name).
void removeStaleTemporaryNames(const GuardedDirectory& dir, const std::string& name) {
    std::optional<std::vector<std::string>> entries = env().listDirectoryAt(dir.fd());
    if (!entries) return;
    const std::string stem = "." + name + kTemporaryTag;
    for (const std::string& entry : *entries) {
        if (entry.compare(0, stem.size(), stem) != 0) continue;
        long pid = std::strtol(entry.c_str() + stem.size(), nullptr, 10);
        if (pid > 0 && !env().processExists(pid)) env().removeAt(dir.fd(), entry, false);
    }
}

}  // namespace

std::string metricsLabelValue(const std::string& text) {
    std::string value;
    for (std::size_t at = 0; at < text.size();) {
        char c = text[at];
        std::size_t length = utf8Length(text, at);
        if (length == 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            value += escaped;
            ++at;
            continue;
        }
        if (c == '\\' || c == '"') value += '\\';
        if (c == '\n')
            value += "\\n";
        else
            value.append(text, at, length);
        at += length;
    }
    return value;
}

std::string metricsPathProblem(const std::string& path) {
    if (path.empty()) return "needs a file";
    if (path.back() == '/') return "needs a file, not a directory ('" + path + "')";
    std::optional<FileStatus> st = env().status(path);
    if (st && st->kind == FileStatus::Kind::Directory) return "needs a file, not a directory ('" + path + "')";
    return "";
}

std::optional<std::string> writeRunMetrics(const std::string& path, const RunMetrics& metrics) {
    if (std::string problem = metricsPathProblem(path); !problem.empty()) return "it " + problem;
    PathParts parts = splitPath(path);
    std::string directory = parts.directory.empty() ? "./" : parts.directory;
    // The directory is opened once, not through a link at its end, and the file is written and
    // renamed relative to it.
    GuardedOpen opened = openGuardedDirectory(kNoDirectory, directory, directory, DirectoryRule::Writable, 0);
    if (!opened.directory) return directory + ": " + opened.refusal;
    const GuardedDirectory& dir = *opened.directory;
    removeStaleTemporaryNames(dir, parts.name);
    std::string text = metricsText(metrics, previousFile(dir, parts.name));
    std::string temporary = "." + parts.name + kTemporaryTag + std::to_string(::getpid());
    env().removeAt(dir.fd(), temporary, false);
    FileHandle file(env().openFileAt(dir.fd(), temporary, OpenMode::CreateExclusive, 0644));
    bool ok = file.isOpen() && env().writeFile(file.fd(), text.data(), text.size()) && env().syncFile(file.fd());
    ok = file.close() && ok;
    ok = ok && env().renameAt(dir.fd(), temporary, dir.fd(), parts.name, true);
    if (!ok) {
        std::string reason = std::strerror(errno);
        env().removeAt(dir.fd(), temporary, false);
        return reason;
    }
    env().syncFile(dir.fd());
    return std::nullopt;
}
