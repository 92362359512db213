#include "config/reading/reading_context.h"

#include <cstdarg>
#include <cstdio>

void reportLineError(const ReadingContext& reading, const char* format, ...) {
    std::printf("\"%s\", line %d: ", reading.fileName.c_str(), reading.lineCount);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
}
