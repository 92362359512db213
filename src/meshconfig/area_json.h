#pragma once
// The areas of a configuration in its JSON document: message areas, file areas and BBS areas,
// each with its options and its subscribed links and their rights. A hub has tens of thousands
// of areas and hundreds of thousands of subscriptions: they are written straight from the
// record.

#include "config/record/config_record.h"
#include "src/meshconfig/json_writer.h"

/// Writes a message area (echo, local, netmail, bad or dupe area, or the echo-area defaults).
void writeAreaJson(JsonWriter& json, const ConfigRecord& config, const AreaRecord& area);

/// Writes a file area or the file-area defaults.
void writeFileAreaJson(JsonWriter& json, const ConfigRecord& config, const FileAreaRecord& area);

/// Writes a BBS area.
void writeBbsAreaJson(JsonWriter& json, const BbsAreaRecord& area);
