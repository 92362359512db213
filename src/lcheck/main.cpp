/*
 * Sets the out-of-memory policy, then runs the checker and returns its exit code.
 */
#include "helpers/out_of_memory.h"
#include "src/lcheck/lcheck.h"

int main(int argc, char** argv) {
    installOutOfMemoryPolicy();
    return lcheckMain(argc, argv);
}
