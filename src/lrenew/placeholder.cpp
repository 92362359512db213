#include "src/nodelist/crc16.h"
