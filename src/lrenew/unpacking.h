#pragma once
// Turning a day-numbered update file into a plain file for an expected day: used in place when it
// is plain, unpacked by the configured unpacker into the temporary directory when it is packed.

#include <optional>
#include <string>

#include "config/config_record.h"

/// The path of the plain form of update file `directory` + `name` for day of year `expected`
/// (unpacking it into `tempDir` when packed), or none; `mismatch` is set when the extension
/// names neither form of that day.
std::optional<std::string> get_uncompressed_filename(const ConfigRecord& config,
                                                     const std::string& directory,
                                                     const std::string& name,
                                                     const std::string& tempDir, int expected,
                                                     bool* mismatch = nullptr);

/// Identifies archive `directory` + `name` by the unpack signatures and runs the matching
/// unpacker into `destination`; true when it ran and exited with 0.
bool run_unpacker(const ConfigRecord& config, const std::string& directory, const std::string& name,
                  const std::string& destination);

/// `path` itself when it exists, else the entry of its directory whose name equals its last
/// component without regard to case (archivers often store names in another case).
std::string adaptcase(const std::string& path);
