#pragma once

/// The directory built into the programs where the configuration file is looked for ("" here;
/// packagers may set another when they configure the build).
const char* builtinConfigDir();
