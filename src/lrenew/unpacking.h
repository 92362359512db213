#pragma once
// Turning a day-numbered update file into a plain file for an expected day: used in place when it
// is plain, unpacked by the configured unpacker into the workspace when it is packed. A file is
// identified on its open descriptor (unpack signature, header) before anything is copied.

#include <cstdint>
#include <optional>
#include <string>

#include "src/lrenew/pass_context.h"
#include "src/lrenew/update_events.h"
#include "src/lrenew/workspace.h"

/// The plain form of an update file for an expected day, or why there is none.
struct PlainForm {
    std::optional<std::string> path;  ///< the plain file (in the workspace when unpacked or copied)
    /// The file is not one of that day: its extension names neither form of the day, or no
    /// unpack signature matches it and it is a plain file of another day. Such a file is not
    /// unusable for the days it may be of.
    bool otherDay = false;
    std::int32_t plainDate = -1;  ///< a plain file of another day: the date its header carries
    bool memberMissing = false;   ///< an archive of that day that holds no file of that day
    std::string holds;            ///< for memberMissing: the names the archive holds ("A, B and 3 more")
    StepResult met;               ///< the failures met on the way (logged already)
};

/// The plain form of update file `directory` + `name` for day of year `expected`: the file
/// itself when its extension names the day, or unpacked into the workspace when named in the
/// packed form and an unpack signature matches it; a file in the packed form that no signature
/// matches is taken as it stands when its header names the day.
PlainForm get_uncompressed_filename(const PassContext& ctx, Workspace& work, const std::string& directory,
                                    const std::string& name, int expected);

/// The name an archive named `name` is expected to hold for day of year `expected`: the base
/// name with the day's three-digit extension.
std::string unpackedName(const std::string& name, int expected);

/// `path` itself when it exists, else the entry of its directory whose name equals its last
/// component without regard to case (archivers often store names in another case).
std::string adaptcase(const std::string& path);
