#include "src/lrenew/check_run.h"

#include <cstdio>

#include "helpers/path_parts.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {

const char* findingWords(int finding) {
    if (finding >= 8) return "8 (failure: the list is not current)";
    if (finding >= 4) return "4 (needs attention)";
    return "0";
}

}  // namespace

void printCheckHeader(const std::string& configPath, std::int32_t today) {
    std::printf("Configuration file %s is good. Today is %s (day %s).\n", configPath.c_str(),
                isoDate(today).c_str(), dayExtension(dayOfYear(today)).c_str());
}

void printCheckedNodelist(const UpdatePass& pass, int finding, const std::string& outcome) {
    const NodelistReport& r = pass.report;
    const std::string& name = pass.nodelist().name;
    if (r.startInstance) {
        std::int32_t date = read_header_date(*r.startInstance);
        std::printf("%s: now %s of %s (day %s), %d days old\n", name.c_str(), r.startInstance->c_str(),
                    isoDate(date).c_str(), dayExtension(dayOfYear(date)).c_str(), int(pass.today - date));
    } else {
        std::printf("%s: no list in %s\n", name.c_str(), pass.config.nodelistDir->c_str());
    }
    // The outcome line without its leading "NAME: ".
    std::string rest = outcome.compare(0, name.size() + 2, name + ": ") == 0 ? outcome.substr(name.size() + 2) : outcome;
    std::printf("  a run would leave it: %s\n  finding: %s\n", rest.c_str(), findingWords(finding));
}

void printCheckEnd(int code) { std::printf("A run would exit with %d.\n", code); }
