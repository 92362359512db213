/*
 * Sets the out-of-memory policy, then ends the process with ldiff's exit code.
 */
#include "helpers/out_of_memory.h"
#include "helpers/process_end.h"
#include "src/ldiff/ldiff.h"

int main(int argc, char** argv) {
    installOutOfMemoryPolicy();
    endProcess(ldiffMain(argc, argv));
}
