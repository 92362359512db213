#include "config/dispatch/statement_loop.h"

#include <cstdio>
#include <utility>

#include "config/dispatch/dispatch.h"
#include "config/dispatch/load_status.h"
#include "config/reading/directives.h"
#include "config/statements/statement_scope.h"
#include "helpers/env.h"
#include "helpers/text.h"

std::string prepareConfigLine(std::string text, char commentChar) {
    std::size_t start = text.find_first_not_of(" \t\xFE");
    if (start == std::string::npos) return {};
    text.erase(0, start);
    while (!text.empty() && isWhite(text.back())) text.pop_back();
    cutComment(text, commentChar);
    if (text.empty()) return text;
    if (text[0] == '~' && (text.size() == 1 || text[1] == '/' || text[1] == '\\')) {
        if (std::optional<std::string> home = env().variable("HOME")) text.replace(0, 1, *home);
    }
    return text;
}

int readConfigLines(ConfigReader& reader, ConfigRecord& config) {
    StatementMemory memory;
    while (std::optional<std::string> line = reader.nextLine()) {
        std::string text = prepareConfigLine(std::move(*line), reader.commentChar());
        if (text.empty()) continue;
        if (dispatchConfigLine(reader.reading(), text, config, memory) == kStatementStopsReading) {
            std::fflush(stdout);
            return kConfigErrorStatus;
        }
    }
    return reader.reading().errorSeen ? refuseConfig() : 0;
}

int refuseConfig() {
    std::printf("Please correct above error(s) first!\n");
    std::fflush(stdout);
    return kConfigErrorStatus;
}
