#pragma once
// The words of an area line after its name and directory: options, link addresses with the
// link options that follow them, and masks. Message areas and file areas read them alike; what
// differs is in AreaLineRules.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/statements/statement_context.h"
#include "helpers/text.h"

/// How one kind of area line treats its words. Messages name the address with "%s".
template <typename Area>
struct AreaLineRules {
    bool masksAllowed;       ///< a link word with "*" subscribes every link that matches it
    const char* noLink;      ///< for an address no link has
    const char* twice;       ///< for a link subscribed already
    bool twiceGivesOne;      ///< a link subscribed twice fails the line with 1, not the count
    /// Reads an option word; non-zero fails the line.
    int (*readOption)(StatementContext& statement, Area& area, std::string_view word);
    /// Sets the rights of new subscriptions, made while the area stood as it does now.
    void (*computeRights)(const ConfigRecord& config, const Area& area, std::span<Subscription> subs);
};

/// Starts `defaults` again as an empty record whose own address is the first own address; false
/// when the statement says no more (no value, or one that begins with "off").
template <typename Area>
bool restartAreaDefaults(const StatementContext& statement, Area& defaults) {
    defaults = Area{};
    if (!statement.config.addresses.empty()) defaults.useAka = 0;
    return statement.value && casePrefixCompare(*statement.value, "off", 3) != 0;
}

/// One area line being read into `area`: each link is subscribed once, and the link options
/// after a link word apply to the subscriptions it made. One line at a time: the lines share
/// the statement memory's AreaLineRoom.
template <typename Area>
class AreaLine {
public:
    AreaLine(StatementContext& statement, Area& area, const AreaLineRules<Area>& rules);
    ~AreaLine();
    AreaLine(const AreaLine&) = delete;
    AreaLine& operator=(const AreaLine&) = delete;

    /// Subscribes the link that `text` names, with the LinkOption bits `given`; false after the
    /// message when no link has that address or the link is subscribed already.
    bool subscribe(std::string_view text, std::uint8_t given);

    /// Reads the words from `word` (or the next word of the statement) to the end of the line;
    /// returns the number of errors (0: every word was read). With `makePassthrough` (the line of
    /// the defaults) the word "passthrough" is read by calling it.
    int readWords(std::optional<std::string_view> word, void (*makePassthrough)(Area& area) = nullptr);

private:
    /// subscribe for the link already looked up (`text` names it in the messages).
    bool subscribeFound(std::optional<std::size_t> link, std::string_view text,
                        std::uint8_t given);
    bool applyLinkOption(std::string_view word);
    /// Computes the rights of the subscriptions made since the last time, all at once.
    void computePendingRights();
    int readWordsFrom(std::optional<std::string_view> word, void (*makePassthrough)(Area& area));
    void subscribeMask(std::string_view mask);

    StatementContext& statement_;
    Area& area_;
    AreaLineRules<Area> rules_;
    AreaLineRoom& room_;  ///< which links are subscribed, which the next link options apply to
    bool lastFailureWasTwice_ = false;  ///< the last subscribe failed on a link subscribed already
    /// The subscriptions from this index on have no rights yet. Their rights depend only on the
    /// area and the link, so they are computed together before anything may change the area
    /// (an option) and at the end of the line; a link option applied before that is kept in
    /// `given` and applied by the computation.
    std::size_t rightsFrom_ = 0;
};
