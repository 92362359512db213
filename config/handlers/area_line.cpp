#include "config/handlers/area_line.h"

#include "config/handlers/area_link_words.h"
#include "config/record/lookups.h"
#include "config/record/subscription_rights.h"
#include "config/values/area_option_values.h"
#include "helpers/text.h"

template <typename Area>
AreaLine<Area>::AreaLine(StatementContext& statement, Area& area, const AreaLineRules<Area>& rules)
    : statement_(statement), area_(area), rules_(rules), subscribed_(statement.config.links.size()) {
    for (const Subscription& sub : area.downlinks) subscribed_[sub.link] = true;
}

template <typename Area>
bool AreaLine<Area>::subscribe(const std::string& text, std::uint8_t given) {
    return subscribeFound(findLinkForArea(statement_, text, area_.useAka), text, given);
}

template <typename Area>
bool AreaLine<Area>::subscribeFound(std::optional<std::size_t> link, const std::string& text,
                                    std::uint8_t given) {
    lastFailureWasTwice_ = link && subscribed_[*link];
    if (!link || subscribed_[*link]) {
        reportNaming(statement_, link ? rules_.twice : rules_.noLink, text);
        return false;
    }
    subscribed_[*link] = true;
    Subscription sub;
    sub.link = static_cast<std::uint32_t>(*link);
    sub.given = given;
    area_.downlinks.push_back(sub);
    rules_.computeRights(statement_.config, area_, area_.downlinks.back());
    optionTargets_.push_back(area_.downlinks.size() - 1);
    return true;
}

template <typename Area>
bool AreaLine<Area>::applyLinkOption(std::string_view word) {
    if (optionTargets_.empty()) return false;
    std::string name(word.substr(1));
    std::uint8_t option = linkOptionNamed(strLower(name));
    if (option == 0) return false;
    for (std::size_t target : optionTargets_) applyLinkOptions(option, area_.downlinks[target]);
    return true;
}

template <typename Area>
void AreaLine<Area>::subscribeMask(const std::string& mask) {
    // Every link whose address matches, as mandatory; one that cannot be subscribed is skipped.
    const ConfigRecord& config = statement_.config;
    const std::vector<LinkMaskMatch>& matches =
        statement_.memory.linkMasks.matching(config, statement_.memory.linkAddresses, mask);
    area_.downlinks.reserve(area_.downlinks.size() + matches.size());
    for (const LinkMaskMatch& match : matches)
        subscribeFound(preferLinkUsing(config, match.sameAddress, area_.useAka), match.text,
                       kLinkMandatory);
}

template <typename Area>
int AreaLine<Area>::readWords(std::optional<std::string_view> word, void (*makePassthrough)(Area&)) {
    int errors = 0;
    for (; word; word = statement_.words.nextView()) {
        if ((*word)[0] == '-' && applyLinkOption(*word)) continue;
        optionTargets_.clear();
        if ((*word)[0] == '-') {
            if (rules_.readOption(statement_, area_, std::string(*word)) != 0) return errors + 1;
        } else if (makePassthrough && caseCompare(*word, "passthrough") == 0) {
            makePassthrough(area_);
        } else if (isLinkAddressWord(*word, rules_.masksAllowed)) {
            if (rules_.masksAllowed && word->find('*') != std::string_view::npos) {
                subscribeMask(std::string(*word));
            } else if (!subscribe(std::string(*word), 0)) {
                return lastFailureWasTwice_ && rules_.twiceGivesOne ? 1 : errors + 1;
            }
        } else {
            reportLineError(statement_.reading, "Error in areaOptions token=%s!",
                            std::string(*word).c_str());
            ++errors;
        }
    }
    return errors;
}

template class AreaLine<AreaRecord>;
template class AreaLine<FileAreaRecord>;
