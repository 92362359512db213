#include "config/area_index.h"

#include <cstdio>

#include "config/lookups.h"
#include "helpers/avl_tree.h"
#include "helpers/text.h"

namespace {

// Part of the output format, the leading line feed and the two blanks included: keep it as it is.
constexpr char kDefinedTwice[] = "\n%s [%s]  defined twice\n";

// One index: its tree and the area returned by the last successful lookup.
struct AreaIndex {
    AvlHandle tree = nullptr;
    const void* lastFound = nullptr;
};

AreaIndex echoIndex;
AreaIndex fileIndex;

const std::string& nameOf(const std::optional<std::string>& name) {
    static const std::string none;
    return name ? *name : none;
}

template <typename Area>
int compareAreas(const void* a, const void* b) {
    return caseCompare(nameOf(static_cast<const Area*>(a)->areaName),
                       nameOf(static_cast<const Area*>(b)->areaName));
}

// Lookup order: the key is the name sought, the stored record an area.
template <typename Area>
int compareNameToArea(const void* key, const void* area) {
    return caseCompare(*static_cast<const std::string*>(key),
                       nameOf(static_cast<const Area*>(area)->areaName));
}

void resetIndex(AreaIndex& index) {
    avlDestroy(index.tree, nullptr);
    index.lastFound = nullptr;
}

// Inserts every area of `areas`; false after the message naming the first name used twice.
template <typename Area>
bool indexAll(AreaIndex& index, const std::vector<Area>& areas, const char* label) {
    for (const Area& area : areas) {
        if (!avlInsert(index.tree, compareAreas<Area>, const_cast<Area*>(&area), nullptr)) {
            std::fprintf(stderr, kDefinedTwice, label, nameOf(area.areaName).c_str());
            return false;
        }
    }
    return true;
}

template <typename Area>
const Area* lookup(AreaIndex& index, const std::string& name) {
    auto last = static_cast<const Area*>(index.lastFound);
    if (last && isAreaNamed(last->areaName, name)) return last;
    auto found = static_cast<const Area*>(avlFind(index.tree, compareNameToArea<Area>, &name));
    if (found) index.lastFound = found;
    return found;
}

}  // namespace

bool rebuildAreaIndexes(const ConfigRecord& config) {
    resetIndex(echoIndex);
    avlCreate(echoIndex.tree, true);
    if (!indexAll(echoIndex, config.echoAreas, "Area") ||
        !indexAll(echoIndex, config.localAreas, "Area"))
        return false;
    resetIndex(fileIndex);
    avlCreate(fileIndex.tree, true);
    return indexAll(fileIndex, config.fileAreas, "FileArea");
}

const AreaRecord* indexedEchoArea(const std::string& name) {
    return lookup<AreaRecord>(echoIndex, name);
}

const FileAreaRecord* indexedFileArea(const std::string& name) {
    return lookup<FileAreaRecord>(fileIndex, name);
}

void releaseAreaIndexes() {
    resetIndex(echoIndex);
    resetIndex(fileIndex);
}
