/*
 * Applies one "-" option of a file area line to a FileAreaRecord. The name is lowered and first
 * tried against a flag table whose rows write either a 32-bit or a byte field. Then come -a,
 * -lr/-lw, -p, -g and -d, which use the shared area option readers with fileareaOptions as their
 * kind. Any other name is reported with its case as written and fails the line.
 */
#include "config/handlers/file_area_options.h"

#include <cstdint>
#include <string_view>

#include "config/record/subscription_rights.h"
#include "config/values/area_option_values.h"
#include "helpers/text.h"

namespace {

constexpr char kOptions[] = "fileareaOptions";

// An option that sets or clears one flag.
struct FileAreaFlagOption {
    std::string_view name;
    // Each row sets exactly one of the two pointers. The other is nullptr, and the loop tests
    // wideField first.
    std::int32_t FileAreaRecord::*wideField;
    std::uint8_t FileAreaRecord::*byteField;
    std::uint8_t value;
};

// hide, manual and noPause are byte fields; the other flags are 32-bit fields. Each name appears
// once, with its no- form writing the opposite value.
constexpr FileAreaFlagOption kFileAreaFlags[] = {
    {"h", nullptr, &FileAreaRecord::hide, 1},
    {"hide", nullptr, &FileAreaRecord::hide, 1},
    {"nohide", nullptr, &FileAreaRecord::hide, 0},
    {"manual", nullptr, &FileAreaRecord::manual, 1},
    {"nomanual", nullptr, &FileAreaRecord::manual, 0},
    {"nopause", nullptr, &FileAreaRecord::noPause, 1},
    {"pause", nullptr, &FileAreaRecord::noPause, 0},
    {"sendorig", &FileAreaRecord::sendOrig, nullptr, 1},
    {"nosendorig", &FileAreaRecord::sendOrig, nullptr, 0},
    {"nocrc", &FileAreaRecord::noCrc, nullptr, 1},
    {"crc", &FileAreaRecord::noCrc, nullptr, 0},
    {"noreplace", &FileAreaRecord::noReplace, nullptr, 1},
    {"replace", &FileAreaRecord::noReplace, nullptr, 0},
    {"nodiz", &FileAreaRecord::noDiz, nullptr, 1},
    {"diz", &FileAreaRecord::noDiz, nullptr, 0},
};

}  // namespace

int readFileAreaOption(StatementContext& statement, FileAreaRecord& area, std::string_view word) {
    std::string option(word.substr(1));
    strLower(option);
    for (const FileAreaFlagOption& flag : kFileAreaFlags) {
        if (option != flag.name) continue;
        if (flag.wideField) area.*flag.wideField = flag.value;
        else area.*flag.byteField = flag.value;
        return 0;
    }
    if (option == "a") return readAreaAkaOption(statement, kOptions, area.useAka);
    // The level options are read with the file-area rights computation.
    if (option == "lr" || option == "lw")
        return readAreaLevelOption(statement, option, kOptions, area, computeFileRights);
    // -p passes the file-area defaults' purge to the reader, never the echo-area one.
    if (option == "p")
        return readAreaCountOption(statement, "-p", kOptions, area.purge,
                                   statement.config.fileAreaDefaults.purge);
    if (option == "g") return readAreaGroupOption(statement, area.group);
    if (option == "d") return readAreaDescriptionOption(statement, area.description);
    // The message quotes the option with its original case, not the lowered copy.
    reportLineError(statement.reading, "unknown area option \"-%s\"!",
                    std::string(word.substr(1)).c_str());
    return 1;
}
