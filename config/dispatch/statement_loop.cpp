/*
 * Reads the open reader line by line, prepares each line with prepareConfigLine, and hands each
 * non-empty result to dispatchConfigLine with one StatementMemory shared across the whole file. A
 * statement that stops reading ends the loop at once; faulty lines that do not stop it end with
 * refuseConfig after the last line.
 */
#include "config/dispatch/statement_loop.h"

#include <cstdio>
#include <utility>

#include "config/dispatch/dispatch.h"
#include "config/reading/directives.h"
#include "config/statements/statement_scope.h"
#include "helpers/env.h"
#include "helpers/text.h"

std::string_view prepareConfigLine(std::string_view text, char commentChar, std::string& homeLine) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\xFE'))
        ++start;
    if (start == text.size()) return {};
    text.remove_prefix(start);
    text = cutComment(text, commentChar);  // trailing white space goes with the comment's cut
    if (text.empty()) return text;
    // Only a bare "~" or "~/" or "~\" gets HOME: with HOME "/home/u", "~/x" becomes "/home/u/x",
    // while "~x" stays as written, as does any "~" when HOME is unset.
    if (text[0] == '~' && (text.size() == 1 || text[1] == '/' || text[1] == '\\')) {
        if (std::optional<std::string> home = env().variable("HOME")) {
            homeLine.assign(*home).append(text.substr(1));
            // The returned view points into homeLine, so it holds only until homeLine is next
            // changed.
            return homeLine;
        }
    }
    return text;
}

int readConfigLines(ConfigReader& reader, ConfigRecord& config, StatementObserver* observer) {
    StatementMemory memory;
    std::string homeLine;
    while (std::optional<std::string_view> line = reader.nextLine()) {
        std::string_view text = prepareConfigLine(*line, reader.commentChar(), homeLine);
        if (text.empty()) continue;
        if (dispatchConfigLine(reader.reading(), text, config, memory, observer) ==
            kStatementStopsReading) {
            // Stdout is flushed so the messages already written appear before the program ends
            // with this status.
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
