/*
 * Splits an entry's comma-separated line into views of its fields, finds a flag by its name, and
 * turns underscores into blanks for display; the views point into the line, so it must outlive
 * them.
 */
#include "src/lnode/node_fields.h"

#include "helpers/text.h"

NodeFields splitNodeFields(std::string_view line) {
    NodeFields fields;
    // The keyword and number slots are nullptr, so they are walked past but not kept.
    std::string_view* const order[] = {nullptr, nullptr, &fields.system, &fields.location,
                                       &fields.sysop, &fields.phone, &fields.speed};
    std::size_t start = 0;
    for (std::string_view* field : order) {
        // After a last field with no comma, start is size()+1, so every later field stays empty.
        // For "Hub,100,Sys", system is "Sys" and location onward stay empty.
        if (start > line.size()) return fields;
        std::size_t comma = line.find(',', start);
        std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        if (field) *field = line.substr(start, end - start);
        start = end + 1;
    }
    // Flags exist only when the speed field ended in a comma.
    if (start <= line.size()) fields.flags = line.substr(start);
    return fields;
}

bool hasFlag(const NodeFields& fields, std::string_view flag) {
    bool found = false;
    fields.eachFlag([&](std::string_view have) {
        // Only the part before ':' is compared, so "IBN:24554" matches "IBN".
        std::string_view name = have.substr(0, have.find(':'));
        found = caseCompare(name, flag) == 0;
        // Returning false stops eachFlag at the first match, so found stays true.
        return !found;
    });
    return found;
}

std::string readableField(std::string_view field) {
    std::string text(field);
    for (char& c : text)
        if (c == '_') c = ' ';
    return text;
}
