/*
 * Runs every remaining line of the open reader through preparation and dispatch. Errors are only
 * recorded while reading, so all of them are printed before refuseConfig ends the program once,
 * after the last line.
 */
#include "config/config_lines_loop.h"

#include <cstdio>

#include "config/config_dispatch.h"
#include "config/preprocessor.h"
#include "config/statement_targets.h"
#include "helpers/env.h"
#include "helpers/process_end.h"
#include "helpers/text.h"

std::string prepareConfigLine(const std::string& line) {
    std::size_t start = line.find_first_not_of(" \t\xFE");
    if (start == std::string::npos) return {};
    std::string text = line.substr(start);
    while (!text.empty() && isWhite(text.back())) text.pop_back();
    cutComment(text);
    if (text.empty()) return text;
    // A tilde stands for HOME only when it is alone or before a slash or backslash, so ~user stays
    // as written, and so does any tilde while HOME is unset.
    if (text[0] == '~' && (text.size() == 1 || text[1] == '/' || text[1] == '\\')) {
        if (std::optional<std::string> home = env().variable("HOME")) text.replace(0, 1, *home);
    }
    return text;
}

void readConfigLines(ConfigRecord& config) {
    while (std::optional<std::string> line = nextConfigLine()) {
        std::string text = prepareConfigLine(*line);
        if (!text.empty()) dispatchConfigLine(text, config);
    }
    if (errorSeen()) refuseConfig();
}

void refuseConfig() {
    std::printf("Please correct above error(s) first!\n");
    std::fflush(stdout);
    endProcess(kConfigErrorStatus);
}
