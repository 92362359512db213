#include "helpers/process_end.h"
