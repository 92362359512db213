#include "src/lrenew/run_metrics.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "helpers/atomic_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"

namespace {

// Midnight UTC of day count `daycount`, as Unix time (day count 2440588 is 1970-01-01).
long long midnightOf(std::int32_t daycount) { return (static_cast<long long>(daycount) - 2440588) * 86400; }

// `text` as a label value: backslash, double quote and line feed escaped.
std::string labelValue(const std::string& text) {
    std::string value;
    for (char c : text) {
        if (c == '\\' || c == '"') value += '\\';
        if (c == '\n') {
            value += "\\n";
            continue;
        }
        value += c;
    }
    return value;
}

// The lines of the last-update metric `family` in the file as it was, by the label of their
// nodelist.
std::map<std::string, std::string> linesOf(const std::string& text, const std::string& family) {
    std::map<std::string, std::string> kept;
    const std::string prefix = family + "{nodelist=\"";
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.rfind(prefix, 0) != 0) continue;
        std::size_t close = line.find('"', prefix.size());
        if (close != std::string::npos) kept[line.substr(prefix.size(), close - prefix.size())] += line + "\n";
    }
    return kept;
}

// The file as it was ("" when there is none).
std::string previousText(const std::string& path) {
    std::string text;
    FileHandle file(env().openWithoutWaiting(path, OpenMode::Read, false));
    if (!file.isOpen()) return text;
    char buffer[8192];
    for (long n; (n = env().readFile(file.fd(), buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

void metric(std::string& out, const char* name, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " gauge\n";
}

}  // namespace

bool writeRunMetrics(const std::string& path, const RunMetrics& metrics, std::string& problem) {
    std::string out;
    metric(out, "lrenew_last_run_timestamp_seconds", "When the last lrenew run ended (Unix time).");
    out += "lrenew_last_run_timestamp_seconds " + std::to_string(static_cast<long long>(metrics.ended)) + "\n";
    metric(out, "lrenew_exit_code", "The exit code of the last lrenew run: 0 good, 4 needs attention, 8 failed.");
    out += "lrenew_exit_code " + std::to_string(exitCodeOf(metrics.finding)) + "\n";
    metric(out, "lrenew_nodelists", "The nodelists the last run looked at.");
    out += "lrenew_nodelists " + std::to_string(metrics.nodelists.size()) + "\n";

    auto each = [&](const char* name, const char* help, auto&& value) {
        metric(out, name, help);
        for (const NodelistMetrics& n : metrics.nodelists)
            if (std::optional<long long> v = value(n))
                out += std::string(name) + "{nodelist=\"" + labelValue(n.name) + "\"} " + std::to_string(*v) + "\n";
    };
    each("lrenew_nodelist_date_timestamp_seconds", "The date in the header of the nodelist's list (its midnight, UTC).",
         [](const NodelistMetrics& n) { return n.date == -1 ? std::nullopt : std::optional<long long>(midnightOf(n.date)); });
    each("lrenew_nodelist_age_days", "Days from the date of the nodelist's list to the day of the last run.",
         [&](const NodelistMetrics& n) {
             return n.date == -1 ? std::nullopt : std::optional<long long>(metrics.today - n.date);
         });
    each("lrenew_nodelist_finding", "What the last run found for the nodelist: 0 good, 4 needs attention, 8 failed.",
         [](const NodelistMetrics& n) { return std::optional<long long>(exitCodeOf(n.finding)); });

    // A nodelist this run did not update keeps what the file said of its last update.
    std::string previous = previousText(path);
    const char* const nodes = "lrenew_nodelist_last_update_nodes";
    const char* const when = "lrenew_nodelist_last_update_timestamp_seconds";
    std::map<std::string, std::string> nodesBefore = linesOf(previous, nodes), whenBefore = linesOf(previous, when);
    metric(out, nodes, "Nodes the nodelist's last update added, removed and changed.");
    for (const NodelistMetrics& n : metrics.nodelists) {
        std::string label = labelValue(n.name);
        if (!n.change) {
            out += nodesBefore[label];
            continue;
        }
        for (auto [change, count] : {std::pair{"added", n.change->added}, std::pair{"removed", n.change->removed},
                                     std::pair{"changed", n.change->changed}})
            out += std::string(nodes) + "{nodelist=\"" + label + "\",change=\"" + change + "\"} " +
                   std::to_string(count) + "\n";
    }
    metric(out, when, "When the nodelist's last update was made (Unix time).");
    for (const NodelistMetrics& n : metrics.nodelists) {
        std::string label = labelValue(n.name);
        if (!n.change)
            out += whenBefore[label];
        else
            out += std::string(when) + "{nodelist=\"" + label + "\"} " +
                   std::to_string(static_cast<long long>(metrics.ended)) + "\n";
    }

    AtomicFile file(path, "metrics");
    bool ok = file.create(0644) && env().writeFile(file.fd(), out.data(), out.size()) &&
              file.commit(true) == AtomicFile::Commit::Done;
    if (!ok) problem = std::strerror(errno);
    return ok;
}
