#include "config/handlers/remap_statement.h"

#include "config/values/address_values.h"

namespace {

// The next word of `text` from `pos` that `delimiters` end: delimiters before it are skipped,
// the one after it is taken with it. None when only delimiters are left.
std::optional<std::string> nextToken(const std::string& text, std::size_t& pos,
                                     const char* delimiters) {
    std::size_t start = text.find_first_not_of(delimiters, pos);
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = text.find_first_of(delimiters, start);
    if (end == std::string::npos) end = text.size();
    pos = end < text.size() ? end + 1 : end;
    return text.substr(start, end - start);
}

}  // namespace

int handleRemapStatement(StatementContext& statement) {
    const char* keyword = statement.keyword.c_str();
    if (!statement.value) {
        reportLineError(statement.reading, "There are all parameters missing after %s!", keyword);
        return 1;
    }
    const std::string& value = *statement.value;
    std::size_t pos = 0;
    // The name and the old address end at a comma or a tab (a name holds blanks), the new
    // address at a blank or a tab.
    std::optional<std::string> name = nextToken(value, pos, ",\t");
    if (!name) {
        reportLineError(statement.reading, "Missing Name or * after %s!", keyword);
        return 1;
    }
    std::optional<std::string> oldAddress = nextToken(value, pos, ",\t");
    if (!oldAddress) {
        reportLineError(statement.reading, "Address or * missing after %s!", keyword);
        return 1;
    }
    std::optional<std::string> newAddress = nextToken(value, pos, " \t");
    if (!newAddress) {
        reportLineError(statement.reading, "Address missing after %s!", keyword);
        return 1;
    }
    RemapRecord remap;
    if (*name != "*") remap.toName = *name;
    if (*oldAddress != "*") readAddressText(*oldAddress, remap.oldAddress);
    readAddressText(*newAddress, remap.newAddress);
    if (!remap.toName && remap.oldAddress.zone == 0) {
        reportLineError(statement.reading, "At least one of the Parameters must not be *");
        return 1;
    }
    statement.config.remaps.push_back(std::move(remap));
    return 0;
}
