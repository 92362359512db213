#include "helpers/out_of_memory.h"

#include <new>

#include "helpers/log.h"
#include "helpers/process_end.h"

namespace {

void outOfMemory() {
    std::set_new_handler(nullptr);  // the log line itself must not recurse into this handler
    writeLog('9', "out of memory");
    abortProcess();
}

}  // namespace

void installOutOfMemoryPolicy() { std::set_new_handler(outOfMemory); }
