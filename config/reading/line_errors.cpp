/*
 * Prints the quoted name of the current file and its line number before each formatted message,
 * then a line feed, all to standard output.
 */
#include "config/reading/line_errors.h"

#include <cstdarg>
#include <cstdio>

#include "config/reading/reader_state.h"

void reportLineError(const char* format, ...) {
    std::printf("\"%s\", line %d: ", currentConfigName().c_str(), currentConfigLine());
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
}
