/*
 * Routes the process's own ends through one replaceable handler, falling back to flushing all
 * streams and then exiting or aborting if the handler returns.
 */
#include "helpers/process_end.h"

#include <cstdio>
#include <cstdlib>

namespace {

void defaultEnd(int status, bool abnormal) {
    std::fflush(nullptr);
    if (abnormal) std::abort();
    std::exit(status);
}

ProcessEndHandler currentHandler = defaultEnd;

}  // namespace

void endProcess(int status) {
    currentHandler(status, false);
    defaultEnd(status, false);  // a handler that returns does not keep the program alive
    std::abort();
}

void abortProcess() {
    currentHandler(0, true);
    defaultEnd(0, true);
    std::abort();
}

ProcessEndHandler setProcessEndHandler(ProcessEndHandler handler) {
    ProcessEndHandler previous = currentHandler;
    // nullptr restores defaultEnd, so currentHandler is never null.
    currentHandler = handler ? handler : defaultEnd;
    return previous;
}
