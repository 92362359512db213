#pragma once

#include <optional>
#include <string>

/// One configured nodelist: its base name, where its updates arrive, its zone and format.
struct NodelistDef {
    std::string name;                           ///< base name of the instances NAME.DDD
    std::optional<std::string> diffUpdateStem;  ///< directory part and base name of the nodediffs
    std::optional<std::string> fullUpdateStem;  ///< directory part and base name of the full lists
    int defaultZone = 0;                        ///< zone of the nodelist
    int format = 0;                             ///< 0 fts5000/standard, 1 points24, 2 points4d
};
