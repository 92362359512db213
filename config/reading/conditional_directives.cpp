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

// Conditions nested deeper than this are refused: each level costs memory, and no real
// configuration comes near it.
constexpr std::size_t kMostConditionDepth = 256;

// Sets the top frame's `active`, keeping the count of inactive frames (and so the condition) in
// step without a scan of the stack.
void setActive(ReaderState& state, ConditionFrame& frame, bool active) {
    if (frame.active != active) {
        if (active) --state.inactive;
        else ++state.inactive;
    }
    frame.active = active;
    state.condition = state.inactive == 0;
}

void pushCondition(ReaderState& state, bool active) {
    if (state.conditions.size() == kMostConditionDepth) {
        std::fprintf(stderr, "Conditions nested more than %zu deep in config %s line %d!\n", kMostConditionDepth,
                     state.reading.fileName.c_str(), state.reading.lineCount);
        state.reading.errorSeen = true;
    }
    state.conditions.push_back({true, false, active});
    setActive(state, state.conditions.back(), active);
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
    std::string text = expandLine(state.reading, line);
    if (state.reading.stopped) return;
    pushCondition(state, evaluateCondition(state.reading, text.substr(word + 3)));
}

void handleIfdef(ReaderState& state, std::string_view line, std::size_t word) {
    ReadingContext& reading = state.reading;
    bool negated = line[word + 2] == 'n' || line[word + 2] == 'N';
    std::string text = expandLine(reading, line);
    if (reading.stopped) return;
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
    std::string text = expandLine(state.reading, line);
    if (state.reading.stopped) return;
    if (frame->branchTaken) {
        setActive(state, *frame, false);
    } else {
        // The expression is taken from the blank after the word on, as it always was; it shows
        // in the message about a bad expression.
        bool result = evaluateCondition(state.reading, text.substr(word + wordLength - 1));
        setActive(state, *frame, result);
        frame->branchTaken = result;
    }
}

void handleElse(ReaderState& state) {
    ConditionFrame* frame = openBranchFrame(state);
    if (!frame) {
        reportMisplaced(state.reading, kMisplacedElse);
        return;
    }
    setActive(state, *frame, !frame->branchTaken);
    frame->elseSeen = true;
}

void handleEndif(ReaderState& state) {
    if (state.conditions.empty()) {
        reportMisplaced(state.reading, kMisplacedEndif);
        return;
    }
    setActive(state, state.conditions.back(), true);
    state.conditions.pop_back();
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
