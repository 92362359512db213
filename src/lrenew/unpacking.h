#pragma once
// Turning a day-numbered update file into a plain file for an expected day: used in place when it
// is plain, unpacked by the configured unpacker into the temporary directory when it is packed.

#include <optional>
#include <string>

#include "src/lrenew/update_pass.h"

/// The path of the plain form of update file `directory` + `name` for day of year `expected`
/// (unpacking it into the pass's temporary directory when packed), or none; `mismatch` is set
/// when the extension names neither form of that day.
std::optional<std::string> get_uncompressed_filename(UpdatePass& pass, const std::string& directory,
                                                     const std::string& name, int expected,
                                                     bool* mismatch = nullptr);

/// Identifies archive `directory` + `name` by the unpack signatures and runs the matching
/// unpacker into `destination`; true when it ran and exited with 0 (a failure is recorded in
/// the pass's report).
bool run_unpacker(UpdatePass& pass, const std::string& directory, const std::string& name,
                  const std::string& destination);

/// `path` itself when it exists, else the entry of its directory whose name equals its last
/// component without regard to case (archivers often store names in another case).
std::string adaptcase(const std::string& path);
