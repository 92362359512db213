/*
 * Reads the link words and option words of one area line into a message area or a file area. The
 * constructor marks in the shared room which links the area already has, subscribing adds marks,
 * and the destructor clears them again so the next line starts from zero. Words starting with "-"
 * either apply link options to the subscriptions the previous link word made or are read as area
 * options. Rights of new subscriptions are computed in batches before any area option and at the
 * end of the line.
 */
#include "config/handlers/area_line.h"

#include <algorithm>

#include "config/handlers/area_link_words.h"
#include "config/record/lookups.h"
#include "config/record/subscription_rights.h"
#include "config/values/area_option_values.h"
#include "helpers/text.h"

template <typename Area>
AreaLine<Area>::AreaLine(StatementContext& statement, Area& area, const AreaLineRules<Area>& rules)
    : statement_(statement), area_(area), rules_(rules), room_(statement.memory.areaLine) {
    // The mark vector is indexed by link number. It only grows, so its room is reused from line to
    // line.
    if (room_.subscribed.size() < statement.config.links.size())
        room_.subscribed.resize(statement.config.links.size());
    // Subscriptions already in the area, such as those copied from the defaults, count as
    // subscribed, so they cannot be added twice.
    for (const Subscription& sub : area.downlinks) room_.subscribed[sub.link] = 1;
    room_.optionTargets.clear();
    // Subscriptions that were already present get no rights computation from this line.
    rightsFrom_ = area.downlinks.size();
}

template <typename Area>
AreaLine<Area>::~AreaLine() {
    // Each mark was set for an entry of the area's downlinks, so clearing these returns the vector
    // to all zeros.
    for (const Subscription& sub : area_.downlinks) room_.subscribed[sub.link] = 0;
}

template <typename Area>
bool AreaLine<Area>::subscribe(std::string_view text, std::uint8_t given) {
    if (!subscribeFound(findLinkForArea(statement_, text, area_.useAka), text, given)) return false;
    // Unlike readWords, a single subscribe gets its rights computed at once.
    computePendingRights();
    return true;
}

template <typename Area>
void AreaLine<Area>::computePendingRights() {
    if (rightsFrom_ == area_.downlinks.size()) return;
    // Only the new tail is passed: with 3 earlier subscriptions and 2 new ones, subspan(3) covers
    // indices 3 and 4.
    rules_.computeRights(statement_.config, area_,
                         std::span<Subscription>(area_.downlinks).subspan(rightsFrom_));
    rightsFrom_ = area_.downlinks.size();
}

template <typename Area>
bool AreaLine<Area>::subscribeFound(std::optional<std::size_t> link, std::string_view text,
                                    std::uint8_t given) {
    // readWordsFrom uses this flag to choose its return code when rules_.twiceGivesOne is set.
    lastFailureWasTwice_ = link && room_.subscribed[*link];
    if (!link || lastFailureWasTwice_) {
        reportNaming(statement_, link ? rules_.twice : rules_.noLink, std::string(text));
        return false;
    }
    room_.subscribed[*link] = 1;
    Subscription sub;
    sub.link = static_cast<std::uint32_t>(*link);
    sub.given = given;
    area_.downlinks.push_back(sub);
    // The new subscription becomes a target for the link options that follow its word.
    room_.optionTargets.push_back(area_.downlinks.size() - 1);
    return true;
}

template <typename Area>
bool AreaLine<Area>::applyLinkOption(std::string_view word) {
    // With no target, for example right after an option word, the word falls through to area
    // option reading.
    if (room_.optionTargets.empty()) return false;
    std::string name(word.substr(1));
    std::uint8_t option = linkOptionNamed(strLower(name));
    // An unknown link option name also falls through to area option reading.
    if (option == 0) return false;
    // Applied to every target: a mask that matched 3 links gives the option to all 3.
    for (std::size_t target : room_.optionTargets) applyLinkOptions(option, area_.downlinks[target]);
    return true;
}

template <typename Area>
void AreaLine<Area>::subscribeMask(std::string_view mask) {
    // Every link whose address matches, as mandatory; one that cannot be subscribed is skipped.
    // The rights of all of them are computed together once they are in the list.
    const ConfigRecord& config = statement_.config;
    const std::vector<LinkMaskMatch>& matches =
        statement_.memory.linkMasks.matching(config, statement_.memory.linkAddresses, mask);
    area_.downlinks.reserve(area_.downlinks.size() + matches.size());
    // The result is ignored, so a mask never fails the line, though a duplicate or missing link is
    // still reported.
    for (const LinkMaskMatch& match : matches)
        subscribeFound(preferLinkUsing(config, match.sameAddress, area_.useAka), match.text,
                       kLinkMandatory);
}

template <typename Area>
int AreaLine<Area>::readWords(std::optional<std::string_view> word, void (*makePassthrough)(Area&)) {
    int errors = readWordsFrom(word, makePassthrough);
    // Runs even when reading stopped early, so every subscription added gets its rights.
    computePendingRights();
    return errors;
}

template <typename Area>
int AreaLine<Area>::readWordsFrom(std::optional<std::string_view> word,
                                  void (*makePassthrough)(Area&)) {
    int errors = 0;
    for (; word; word = statement_.words.nextView()) {
        // A dash word counts as a link option only when there are targets and its name is known.
        if ((*word)[0] == '-' && applyLinkOption(*word)) continue;
        // Any other word ends the run of link options.
        room_.optionTargets.clear();
        if ((*word)[0] == '-') {
            // Rights are computed before an area option may change the area, so earlier
            // subscriptions get the rights of the area as it stood then.
            computePendingRights();
            // A failing option stops the line and is counted with the earlier errors.
            if (rules_.readOption(statement_, area_, *word) != 0) return errors + 1;
        } else if (makePassthrough && caseCompare(*word, "passthrough") == 0) {
            makePassthrough(area_);
        } else if (std::optional<std::span<const std::size_t>> links;
                   isDigit((*word)[0]) &&
                   (links = statement_.memory.linkWords.linksNamedBy(
                        statement_.config, statement_.memory.linkAddresses, *word))) {
            // The usual link word, a plain address: it names a link and holds no mask.
            if (!subscribeFound(preferLinkUsing(statement_.config, *links, area_.useAka), *word, 0))
                return lastFailureWasTwice_ && rules_.twiceGivesOne ? 1 : errors + 1;
        } else if (isLinkAddressWord(*word, rules_.masksAllowed)) {
            // A word is read as a mask only when the rules allow masks and it holds a "*".
            if (rules_.masksAllowed && std::find(word->begin(), word->end(), '*') != word->end()) {
                subscribeMask(*word);
            } else if (!subscribeFound(findLinkForArea(statement_, *word, area_.useAka), *word, 0)) {
                // A duplicate under twiceGivesOne returns 1 whatever the earlier error count was.
                return lastFailureWasTwice_ && rules_.twiceGivesOne ? 1 : errors + 1;
            }
        } else {
            reportLineError(statement_.reading, "Error in areaOptions token=%s!",
                            std::string(*word).c_str());
            // An unknown word is counted and reading goes on.
            ++errors;
        }
    }
    return errors;
}

// The template is defined in this file, so only these two area kinds can use it.
template class AreaLine<AreaRecord>;
template class AreaLine<FileAreaRecord>;
