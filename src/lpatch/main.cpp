#include "helpers/out_of_memory.h"
#include "helpers/process_end.h"
#include "helpers/stop_signals.h"
#include "src/lpatch/lpatch.h"

int main(int argc, char** argv) {
    installOutOfMemoryPolicy();
    // A new list beyond the file size limit is a failed write, said as one.
    ignoreFileSizeSignal();
    endProcess(lpatchMain(argc, argv));
}
