/*
 * Formats the report of a dry pass. printCheckHeader names the configuration file and today's
 * date. printCheckedNodelist prints, for one nodelist, the list it started from, how a run would
 * leave it, each file not used and the finding. printCheckEnd prints the exit code a run would end
 * with. All of it goes to standard output.
 */
#include "src/lrenew/check_run.h"

#include <cstdio>

#include "helpers/path_parts.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/turn_report.h"

namespace {

// Turns a finding into its exit code with words; Ok falls out of the switch to the bare "0".
const char* findingWords(Finding finding) {
    switch (finding) {
        case Finding::Failure: return "8 (failure: the list is not current)";
        case Finding::Warning: return "4 (needs attention)";
        case Finding::Ok: break;
    }
    return "0";
}

}  // namespace

void printCheckHeader(const std::string& configPath, std::int32_t today) {
    std::printf("Configuration file %s is good. Today is %s (day %s).\n", configPath.c_str(),
                isoDate(today).c_str(), dayExtension(dayOfYear(today)).c_str());
}

void printCheckedNodelist(const PassContext& ctx, const NodelistReport& r, Finding finding,
                          const std::string& outcome) {
    const std::string& name = ctx.nodelist().name;
    // The dated line is only for a list found as it stands, not one created from another; a header
    // date of -1 means none was read. For example, today 2460007 and date 2460000 print "7 days
    // old".
    if (r.found && !r.createdFrom && r.found->date != -1) {
        std::int32_t date = r.found->date;
        int age = int(ctx.today - date);
        std::printf("%s: now %s of %s (day %s), %d %s old\n", name.c_str(), r.found->path.c_str(),
                    isoDate(date).c_str(), dayExtension(dayOfYear(date)).c_str(), age, age == 1 ? "day" : "days");
    } else if (r.found && !r.createdFrom) {
        std::printf("%s: now %s, whose header gives no date\n", name.c_str(), r.found->path.c_str());
    } else {
        // Covers both no list found and a list that was created from another file.
        std::printf("%s: no list in %s\n", name.c_str(), ctx.nodelistDir().c_str());
    }
    // The outcome line without its leading "NAME: ".
    std::string rest = outcome.compare(0, name.size() + 2, name + ": ") == 0 ? outcome.substr(name.size() + 2) : outcome;
    // For the name NODELIST and the outcome "NODELIST: kept", rest is "kept"; an outcome without
    // that prefix is printed whole.
    std::printf("  a run would leave it: %s\n", escapeControls(rest).c_str());
    for (const FileNotUsed& f : r.notUsed)
        std::printf("  not used: %s: %s\n", escapeControls(f.file).c_str(), escapeControls(f.reason).c_str());
    std::printf("  finding: %s\n", findingWords(finding));
}

void printCheckEnd(int exitCode) { std::printf("A run would exit with %d.\n", exitCode); }
