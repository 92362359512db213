#pragma once

/// Makes memory exhaustion log "out of memory" at level '9' and end the process abnormally.
void installOutOfMemoryPolicy();
