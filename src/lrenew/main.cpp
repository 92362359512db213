#include "helpers/out_of_memory.h"
#include "src/lrenew/update_driver.h"

int main(int argc, char** argv) {
    installOutOfMemoryPolicy();
    return lrenewMain(argc, argv);
}
