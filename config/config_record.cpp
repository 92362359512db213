/*
 * Resets a record by assigning a freshly default-constructed one.
 */
#include "config/config_record.h"

void initConfigRecord(ConfigRecord& config) { config = ConfigRecord{}; }
