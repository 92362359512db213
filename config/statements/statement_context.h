#pragma once
// What a statement handler works with: the keyword as written, the value and a cursor over its
// words, the reader's context (where messages point, the error flag, the variables), the record
// being filled and the record the statement's scope selected.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/reading/reading_context.h"
#include "config/record/config_record.h"
#include "config/record/link_address_index.h"
#include "config/record/link_mask_matches.h"
#include "config/record/link_word_index.h"
#include "config/statements/word_cursor.h"

/// The value of a statement: the text after the keyword, absent when nothing follows it.
using StatementValue = std::optional<std::string>;

/// A value as its reader sees it: the keyword as written (messages name it), the value, and the
/// context of the reader that read its line (messages about the value point at that line).
struct KeywordValue {
    std::string keyword;
    StatementValue value;
    ReadingContext& reading;
};

/// Room that every area line uses again instead of allocating its own: a hub has tens of
/// thousands of them.
struct AreaLineRoom {
    /// By link index: 1 for a link the line being read has subscribed, else 0 (all 0 between
    /// lines).
    std::vector<std::uint8_t> subscribed;
    /// Which of the line's subscriptions the next link options apply to.
    std::vector<std::size_t> optionTargets;
    /// The subscriptions of the line being read, before they are copied into the area at their
    /// final size.
    std::vector<Subscription> subscriptions;
};

/// What the statements of one configuration remember from one line to the next.
struct StatementMemory {
    /// The path and file fields that the current link gave by its own statements (as opposed to
    /// values copied from the link defaults); cleared by `link` and `linkdefaults`.
    LinkRecord linkFieldsSet;
    /// An `echoarea` or `filearea` statement has been read: no `link` statement may follow.
    bool areaStatementSeen = false;
    /// The links by address, for the area statements.
    LinkAddressIndex linkAddresses;
    /// The links the last mask of an area line matched.
    LinkMaskMatches linkMasks;
    /// The links that plain address words named.
    LinkWordIndex linkWords;
    /// The room of the area lines.
    AreaLineRoom areaLine;
    /// The value of the line dispatched last, kept for its room: most values are longer than a
    /// string holds without an allocation of its own, and a hub has tens of thousands of lines.
    /// Empty when a handler took the value away or it was too long to keep.
    StatementValue spareValue;
    /// How the next carbon condition is joined (CarbonRule::rule): by AND at the start and after
    /// every action, by OR after `carbonrule OR`, by AND and negated after `carbonrule NOT`.
    std::uint8_t carbonRule = kRuleJoinedByAnd;
};

/// One statement being handled. The record pointers are set by the dispatcher for the scopes
/// that select them (see Scope) and are never null for a handler of such a scope.
struct StatementContext : KeywordValue {
    StatementContext(std::string keyword, StatementValue value, ReadingContext& reading,
                     ConfigRecord& config, StatementMemory& memory)
        : KeywordValue{std::move(keyword), std::move(value), reading},
          words(WordCursor::over(this->value ? std::string_view(*this->value) : std::string_view())),
          config(config),
          memory(memory),
          linkFieldsSet(memory.linkFieldsSet) {}

    WordCursor words;                 ///< over the value, for statements of several words
    std::string_view line;            ///< the whole line as the dispatcher got it (its text)
    ConfigRecord& config;             ///< the record being filled
    StatementMemory& memory;          ///< what the statements remember between lines
    LinkRecord& linkFieldsSet;        ///< memory.linkFieldsSet
    LinkRecord* link = nullptr;       ///< Scope::Link, Scope::LinkThenAnnouncement
    AnnounceDef* announce = nullptr;  ///< Scope::Announcement, Scope::LinkThenAnnouncement
    NodelistDef* nodelist = nullptr;  ///< Scope::Nodelist
};

/// Reports "Parameter missing after <keyword>!" for `statement` (through reportLineError).
inline void reportParameterMissing(const KeywordValue& statement) {
    reportLineError(statement.reading, "Parameter missing after %s!", statement.keyword.c_str());
}
