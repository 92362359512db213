#include "config/reading/conditional_directives.h"

#include <cstdio>

#include "config/reading/conditions.h"
#include "config/reading/directives.h"
#include "helpers/text.h"

namespace {

// Part of the output format, "Misplaces" included: keep them as they are.
constexpr char kMisplacedElseif[] = "Misplaces elseif in config %s line %d ignored!\n";
constexpr char kMisplacedElse[] = "Misplaces else in config %s line %d ignored!\n";
constexpr char kMisplacedEndif[] = "Misplaced endif in config %s line %d ignored!\n";

void recomputeCondition(ReaderState& state) {
    state.condition = true;
    for (const ConditionFrame& frame : state.conditions) state.condition = state.condition && frame.active;
}

void pushCondition(ReaderState& state, bool active) {
    state.conditions.push_back({active, false, active});
    state.condition = state.condition && active;
}

void reportMisplaced(ReadingContext& reading, const char* format) {
    std::fprintf(stderr, format, reading.fileName.c_str(), reading.lineCount);
    reading.errorSeen = true;
}

/// The top frame when an else branch may still follow, else nullptr.
ConditionFrame* openBranchFrame(ReaderState& state) {
    if (state.conditions.empty() || state.conditions.back().elseSeen) return nullptr;
    return &state.conditions.back();
}

void handleIf(ReaderState& state, std::string_view line, std::size_t word) {
    std::string text = state.reading.variables.substitute(std::string(line));
    pushCondition(state, evaluateCondition(state.reading, text.substr(word + 3)));
}

void handleIfdef(ReaderState& state, std::string_view line, std::size_t word) {
    ReadingContext& reading = state.reading;
    bool negated = line[word + 2] == 'n' || line[word + 2] == 'N';
    std::string text = reading.variables.substitute(std::string(line));
    while (!text.empty() && isWhite(text.back())) text.pop_back();
    std::size_t pos = word + (negated ? 6 : 5);
    while (pos < text.size() && isWhite(text[pos])) ++pos;
    if (pos >= text.size()) {
        std::fprintf(stderr, "Bad %s in config %s line %d!\n", text.c_str() + word,
                     reading.fileName.c_str(), reading.lineCount);
        reading.errorSeen = true;
        return;
    }
    bool defined = reading.variables.value(text.substr(pos)).has_value();
    pushCondition(state, negated ? !defined : defined);
}

void handleElseif(ReaderState& state, std::string_view line, std::size_t word,
                  std::size_t wordLength) {
    ConditionFrame* frame = openBranchFrame(state);
    if (!frame) {
        reportMisplaced(state.reading, kMisplacedElseif);
        return;
    }
    std::string text = state.reading.variables.substitute(std::string(line));
    if (frame->branchTaken) {
        frame->active = false;
    } else {
        // The expression is taken from the blank after the word on, as it always was; it shows
        // in the message about a bad expression.
        bool result = evaluateCondition(state.reading, text.substr(word + wordLength - 1));
        frame->active = result;
        frame->branchTaken = result;
    }
    recomputeCondition(state);
}

void handleElse(ReaderState& state) {
    ConditionFrame* frame = openBranchFrame(state);
    if (!frame) {
        reportMisplaced(state.reading, kMisplacedElse);
        return;
    }
    frame->active = !frame->branchTaken;
    frame->elseSeen = true;
    recomputeCondition(state);
}

void handleEndif(ReaderState& state) {
    if (state.conditions.empty()) {
        reportMisplaced(state.reading, kMisplacedEndif);
        return;
    }
    state.conditions.pop_back();
    recomputeCondition(state);
}

}  // namespace

void handleConditionalDirective(ReaderState& state, DirectiveWord directive, std::string_view line,
                                std::size_t word) {
    switch (directive) {
    case DirectiveWord::If: handleIf(state, line, word); break;
    case DirectiveWord::Ifdef: handleIfdef(state, line, word); break;
    case DirectiveWord::Elseif: handleElseif(state, line, word, 7); break;
    case DirectiveWord::Elif: handleElseif(state, line, word, 5); break;
    case DirectiveWord::Else: handleElse(state); break;
    case DirectiveWord::Endif: handleEndif(state); break;
    default: break;
    }
}
