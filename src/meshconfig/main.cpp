/*
 * Installs the out-of-memory policy, then returns meshconfigMain's status.
 */
#include "helpers/out_of_memory.h"
#include "src/meshconfig/meshconfig.h"

int main(int argc, char** argv) {
    installOutOfMemoryPolicy();
    return meshconfigMain(argc, argv);
}
