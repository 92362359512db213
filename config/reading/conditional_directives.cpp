#include "config/reading/conditional_directives.h"

#include <cstdio>

#include "config/reading/conditions.h"
#include "config/reading/directives.h"
#include "config/reading/reader_state.h"
#include "config/reading/variables.h"
#include "helpers/text.h"

namespace {

// Part of the output format, "Misplaces" included: keep them as they are.
constexpr char kMisplacedElseif[] = "Misplaces elseif in config %s line %d ignored!\n";
constexpr char kMisplacedElse[] = "Misplaces else in config %s line %d ignored!\n";
constexpr char kMisplacedEndif[] = "Misplaced endif in config %s line %d ignored!\n";

void recomputeCondition() {
    ReaderState& state = readerState();
    state.condition = true;
    for (const ConditionFrame& frame : state.conditions) state.condition = state.condition && frame.active;
}

void pushCondition(bool active) {
    ReaderState& state = readerState();
    state.conditions.push_back({active, false, active});
    state.condition = state.condition && active;
}

void reportMisplaced(const char* format) {
    const ReaderState& state = readerState();
    std::fprintf(stderr, format, state.name.c_str(), state.lineCount);
    errorSeen() = true;
}

/// The top frame when an else branch may still follow, else nullptr.
ConditionFrame* openBranchFrame() {
    ReaderState& state = readerState();
    if (state.conditions.empty() || state.conditions.back().elseSeen) return nullptr;
    return &state.conditions.back();
}

void handleIf(const std::string& line, std::size_t word) {
    std::string text = substituteVariables(line);
    pushCondition(evaluateCondition(text.substr(word + 3)));
}

void handleIfdef(const std::string& line, std::size_t word) {
    bool negated = line[word + 2] == 'n' || line[word + 2] == 'N';
    std::string text = substituteVariables(line);
    while (!text.empty() && isWhite(text.back())) text.pop_back();
    std::size_t pos = word + (negated ? 6 : 5);
    while (pos < text.size() && isWhite(text[pos])) ++pos;
    if (pos >= text.size()) {
        const ReaderState& state = readerState();
        std::fprintf(stderr, "Bad %s in config %s line %d!\n", text.c_str() + word, state.name.c_str(),
                     state.lineCount);
        errorSeen() = true;
        return;
    }
    bool defined = variableValue(text.substr(pos)).has_value();
    pushCondition(negated ? !defined : defined);
}

void handleElseif(const std::string& line, std::size_t word, std::size_t wordLength) {
    ConditionFrame* frame = openBranchFrame();
    if (!frame) {
        reportMisplaced(kMisplacedElseif);
        return;
    }
    std::string text = substituteVariables(line);
    if (frame->branchTaken) {
        frame->active = false;
    } else {
        // The expression is taken from the blank after the word on, as it always was; it shows
        // in the message about a bad expression.
        bool result = evaluateCondition(text.substr(word + wordLength - 1));
        frame->active = result;
        frame->branchTaken = result;
    }
    recomputeCondition();
}

void handleElse() {
    ConditionFrame* frame = openBranchFrame();
    if (!frame) {
        reportMisplaced(kMisplacedElse);
        return;
    }
    frame->active = !frame->branchTaken;
    frame->elseSeen = true;
    recomputeCondition();
}

void handleEndif() {
    ReaderState& state = readerState();
    if (state.conditions.empty()) {
        reportMisplaced(kMisplacedEndif);
        return;
    }
    state.conditions.pop_back();
    recomputeCondition();
}

}  // namespace

bool handleConditionalDirective(const std::string& line, std::size_t word) {
    if (directiveAt(line, word, "if ")) {
        handleIf(line, word);
    } else if (directiveAt(line, word, "ifdef ") || directiveAt(line, word, "ifndef ")) {
        handleIfdef(line, word);
    } else if (directiveAt(line, word, "elseif ")) {
        handleElseif(line, word, 7);
    } else if (directiveAt(line, word, "elif ")) {
        handleElseif(line, word, 5);
    } else if (directiveAt(line, word, "else")) {
        handleElse();
    } else if (directiveAt(line, word, "endif")) {
        handleEndif();
    } else {
        return false;
    }
    return true;
}
