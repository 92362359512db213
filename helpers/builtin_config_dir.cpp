/*
 * Hands out the build's LKIT_CONFIG_DIR, or an empty string when unset.
 */
#include "helpers/builtin_config_dir.h"

#ifndef LKIT_CONFIG_DIR
#define LKIT_CONFIG_DIR ""
#endif

const char* builtinConfigDir() { return LKIT_CONFIG_DIR; }
