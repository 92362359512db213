#include "config/reading/reading_context.h"

#include <cstdarg>
#include <cstdio>

std::string expandLine(ReadingContext& reading, std::string_view line) {
    std::string text = reading.variables.substitute(std::string(line));
    if (text.size() > kMostLineBytes) {
        reportLineError(reading, "Line longer than %zu bytes after its variables are replaced!", kMostLineBytes);
        reading.errorSeen = true;
        text.resize(kMostLineBytes);
    }
    return text;
}

void reportLineError(const ReadingContext& reading, const char* format, ...) {
    std::printf("\"%s\", line %d: ", reading.fileName.c_str(), reading.lineCount);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
}
