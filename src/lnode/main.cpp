/*
 * Entry point of lnode: sets the out-of-memory policy, then runs lnodeMain and returns its exit
 * status.
 */
#include "helpers/out_of_memory.h"
#include "src/lnode/lnode.h"

int main(int argc, char** argv) {
    installOutOfMemoryPolicy();
    return lnodeMain(argc, argv);
}
