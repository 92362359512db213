#include "helpers/out_of_memory.h"
#include "helpers/process_end.h"
#include "src/lpatch/lpatch.h"

int main(int argc, char** argv) {
    installOutOfMemoryPolicy();
    endProcess(lpatchMain(argc, argv));
}
