/*
 * Handles the pack, unpack and packer statements. Pack and unpack append a definition to the
 * ConfigRecord, and packer stores on the current link the index of a pack in config.packs, so
 * packer can only find packs defined above it. Handlers return 0 on success and nonzero after
 * reporting an error. Pack and unpack append their definition before checking it, so a definition
 * stays in the record even when a later check fails.
 */
#include "config/archiver_statements.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "config/config_record.h"
#include "config/preprocessor.h"
#include "config/statement_line.h"
#include "config/statement_targets.h"
#include "helpers/text.h"

namespace {

std::size_t skipBlanks(const std::string& text, std::size_t pos) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    return pos;
}

// The words of `text` split at blanks and tabs.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = skipBlanks(text, 0);
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !isBlank(text[end])) ++end;
        out.push_back(text.substr(pos, end - pos));
        pos = skipBlanks(text, end);
    }
    return out;
}

// Reads the offset word in strtol's base-0 notation; false unless the whole word is a number
// that fits in 32 bits.
bool readOffset(const std::string& word, std::int32_t& offset) {
    // strtoll sets errno only on failure, so errno is cleared first to make the ERANGE test
    // meaningful.
    errno = 0;
    char* end = nullptr;
    // Base 0 reads "0x10" as 16 and "010" as 8.
    long long number = std::strtoll(word.c_str(), &end, 0);
    // An empty word fails because end does not move, and trailing text such as "12k" fails because
    // *end is not NUL.
    if (*end != '\0' || end == word.c_str() || errno == ERANGE ||
        number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return false;
    offset = static_cast<std::int32_t>(number);
    return true;
}

// Reads the match code (two characters per byte, '?' a wildcard nibble) into `def`; 0 on
// success, else 1 after its message.
int readMatchCode(const std::string& code, UnpackDef& def) {
    std::vector<std::uint8_t> value, mask;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        // Lowercase hex digits are folded to uppercase, so "ab" and "AB" give the same byte.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        std::uint8_t nibble = 0, significant = 0xF;
        if (c >= '0' && c <= '9') nibble = static_cast<std::uint8_t>(c - '0');
        else if (c >= 'A' && c <= 'F') nibble = static_cast<std::uint8_t>(c - 'A' + 10);
        else if (c == '?') significant = 0;
        else {
            reportLineError("matchCode can't contain %c in in unpack statement %s!", c,
                            keywordAsWritten().c_str());
            return 1;
        }
        // Even positions fill the high nibble of a fresh byte and odd positions the low nibble;
        // "1?" gives value 0x10 and mask 0xF0.
        int shift = i % 2 == 0 ? 4 : 0;
        if (shift == 4) {
            value.push_back(0);
            mask.push_back(0);
        }
        value.back() = static_cast<std::uint8_t>(value.back() | (nibble << shift));
        mask.back() = static_cast<std::uint8_t>(mask.back() | (significant << shift));
    }
    // Odd length is checked only after the loop, so a bad character is reported first; "ABC"
    // builds 0xAB 0xC0 but is rejected here.
    if (code.size() % 2 != 0) {
        reportLineError("matchCode must be byte-aligned in unpack statement %s!",
                        keywordAsWritten().c_str());
        return 1;
    }
    // def is changed only on success, leaving matchCode and mask empty after an error.
    def.matchCode = std::move(value);
    def.mask = std::move(mask);
    return 0;
}

}  // namespace

int handlePackStatement(const StatementValue& value, ConfigRecord& config) {
    if (!value) {
        reportParameterMissing();
        return 1;
    }
    const std::string& text = *value;
    std::size_t nameEnd = 0;
    while (nameEnd < text.size() && !isBlank(text[nameEnd])) ++nameEnd;
    // The name ends at the first blank and the call starts after the blanks that follow; "zip zip
    // -9 $a $f" gives name "zip" and call "zip -9 $a $f".
    std::size_t callStart = nameEnd < text.size() ? skipBlanks(text, nameEnd + 1) : nameEnd;
    // A value that starts with a blank has an empty name, and a name with nothing after it has no
    // call; both count as a missing parameter.
    if (nameEnd == 0 || callStart >= text.size()) {
        reportParameterMissing();
        return 1;
    }
    PackDef def;
    def.name = text.substr(0, nameEnd);
    def.call = text.substr(callStart);
    // The pack is recorded before the $a and $f checks, so packer can still choose it after a
    // return of 2.
    config.packs.push_back(def);
    if (def.call.find("$a") == std::string::npos) {
        reportLineError("$a missing in pack statement %s!", keywordAsWritten().c_str());
        return 2;
    }
    if (def.call.find("$f") == std::string::npos) {
        reportLineError("$f missing in pack statement %s!", keywordAsWritten().c_str());
        return 2;
    }
    return 0;
}

int handleUnpackStatement(const StatementValue& value, ConfigRecord& config) {
    if (!value) {
        reportParameterMissing();
        return 1;
    }
    const std::string& text = *value;
    std::size_t pos = skipBlanks(text, 0);
    std::string call;
    std::size_t restStart;
    // A quoted call may contain blanks; without a closing quote the rest of the text becomes the
    // call, and no offset or match code remains.
    if (pos < text.size() && text[pos] == '"') {
        std::size_t close = text.find('"', pos + 1);
        call = text.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
        restStart = close == std::string::npos ? text.size() : close + 1;
    } else {
        std::size_t end = pos;
        while (end < text.size() && !isBlank(text[end])) ++end;
        call = text.substr(pos, end - pos);
        // Only one blank is skipped here; words() skips any further ones.
        restStart = end < text.size() ? end + 1 : end;
    }
    // The definition is appended before any check, so every failing unpack line still leaves an
    // entry.
    config.unpacks.emplace_back();
    UnpackDef& def = config.unpacks.back();
    def.call = call;
    if (call.find("$a") == std::string::npos) {
        reportLineError("$a missing in unpack statement %s!", keywordAsWritten().c_str());
        return 2;
    }
    // Words after the second one are ignored.
    std::vector<std::string> rest = words(text.substr(restStart));
    if (rest.size() < 2) {
        reportLineError("offset or match code missing in unpack statement %s!",
                        keywordAsWritten().c_str());
        return 1;
    }
    if (!readOffset(rest[0], def.offset)) {
        reportLineError("Number is wrong for offset in unpack!");
        return 1;
    }
    return readMatchCode(rest[1], def);
}

int handlePackerStatement(const StatementValue& value, ConfigRecord& config) {
    // The current link is fetched before the value is checked, so it is resolved even when the
    // parameter is missing.
    LinkRecord& link = currentLinkTarget(config);
    if (!value) {
        reportParameterMissing();
        return 1;
    }
    // "none" in any case clears the link's packer.
    if (caseCompare(*value, "none") == 0) {
        link.packer.reset();
        return 0;
    }
    // The first pack whose name matches without regard to case wins; the link keeps its index, so
    // the order of config.packs must stay as it was.
    for (std::size_t i = 0; i < config.packs.size(); ++i) {
        if (caseCompare(config.packs[i].name, *value) == 0) {
            link.packer = i;
            return 0;
        }
    }
    reportLineError("Packer %s not found for packer statement!", value->c_str());
    return 2;
}
