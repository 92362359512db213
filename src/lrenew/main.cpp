/*
 * Sets the out-of-memory policy first, then runs the updater.
 */
#include "helpers/out_of_memory.h"
#include "src/lrenew/lrenew_main.h"

int main(int argc, char** argv) {
    installOutOfMemoryPolicy();
    return lrenewMain(argc, argv);
}
