#pragma once
// A loaded configuration as one JSON document, the form meshconfig(1) documents field by field
// for scripts. Its "format" number grows when a field changes its meaning or goes away; fields
// may be added without a new number.

#include <cstdio>

#include "config/record/config_record.h"
#include "src/meshconfig/json_writer.h"
#include "src/meshconfig/setting_views.h"

/// The number of the document's format.
inline constexpr int kJsonFormat = 1;

/// Writes a link (or the link defaults) as the document holds it.
void writeLinkJson(JsonWriter& json, const ConfigRecord& config, const LinkRecord& link, Secrets secrets);

/// Writes `config` as a JSON document and a line feed to `out`, its passwords as `secrets` says;
/// false when writing failed.
bool writeRecordJson(const ConfigRecord& config, std::FILE* out, Secrets secrets);
