/*
 * Finds nodelist `index`'s newest list in the configured nodelist directory.
 */
#include "src/lrenew/nodelist_discovery.h"

std::optional<DatedList> findNodelist(const ConfigRecord& config, std::size_t index) {
    return findNodelistIn(*config.nodelistDir, config.nodelists[index].name);
}
