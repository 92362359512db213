#pragma once
// What a statement handler works with: the keyword as written, the value and a cursor over its
// words, the record being filled and the record the statement's scope selected.

#include <optional>
#include <string>

#include "config/config_record.h"
#include "config/word_cursor.h"

/// The value of a statement: the text after the keyword, absent when nothing follows it.
using StatementValue = std::optional<std::string>;

/// A value as its reader sees it: the keyword as written (messages name it) and the value.
struct KeywordValue {
    std::string keyword;
    StatementValue value;
};

/// What the statements of one configuration remember from one line to the next.
struct StatementMemory {
    /// The path and file fields that the current link gave by its own statements (as opposed to
    /// values copied from the link defaults); cleared by `link` and `linkdefaults`.
    LinkRecord linkFieldsSet;
};

/// One statement being handled. The record pointers are set by the dispatcher for the scopes
/// that select them (see Scope) and are never null for a handler of such a scope.
struct StatementContext : KeywordValue {
    StatementContext(std::string keyword, StatementValue value, ConfigRecord& config,
                     LinkRecord& linkFieldsSet)
        : KeywordValue{std::move(keyword), std::move(value)},
          words(this->value.value_or("")),
          config(config),
          linkFieldsSet(linkFieldsSet) {}

    WordCursor words;                 ///< over the value, for statements of several words
    ConfigRecord& config;             ///< the record being filled
    LinkRecord& linkFieldsSet;        ///< see StatementMemory
    LinkRecord* link = nullptr;       ///< Scope::Link, Scope::LinkThenAnnouncement
    AnnounceDef* announce = nullptr;  ///< Scope::Announcement, Scope::LinkThenAnnouncement
    NodelistDef* nodelist = nullptr;  ///< Scope::Nodelist
};

/// Reports "Parameter missing after <keyword>!" for `statement` (through reportLineError).
void reportParameterMissing(const KeywordValue& statement);
