/*
 * Handles the archiver statements. `pack` and `unpack` append definitions to the config, and
 * `packer` points the statement's link at a pack definition by its index. Both `pack` and `unpack`
 * append before they check their template. A definition whose check fails with 2 therefore stays
 * in the list, and an unpack refused later for its offset or match code also stays, partly filled.
 */
#include "config/handlers/archiver_statements.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "helpers/text.h"

namespace {

// Part of the output format, "in in" included: keep it as it is.
constexpr char kBadMatchCodeCharacter[] = "matchCode can't contain %c in in unpack statement %s!";

// Reads the offset word in strtol's base-0 notation; false unless the whole word is a number
// that fits in 32 bits.
bool readOffset(const std::string& word, std::int32_t& offset) {
    // errno is cleared so that ERANGE can only come from this call.
    errno = 0;
    char* end = nullptr;
    // Base 0 follows C notation: "0x10" gives 16, "010" gives 8 and "16" gives 16.
    long long number = std::strtoll(word.c_str(), &end, 0);
    // end == start rejects an empty word, and *end rejects trailing text such as "12k". The range
    // test matters because long long is wider: "4294967296" parses but does not fit 32 bits.
    if (*end != '\0' || end == word.c_str() || errno == ERANGE ||
        number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return false;
    offset = static_cast<std::int32_t>(number);
    return true;
}

// Reads the match code (two characters per byte, '?' a wildcard nibble) into `def`; 0 on
// success, else 1 after its message.
int readMatchCode(const StatementContext& statement, const std::string& code, UnpackDef& def) {
    std::vector<std::uint8_t> value, mask;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        // Hex letters are accepted in either case.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        std::uint8_t nibble = 0, significant = 0xF;
        if (c >= '0' && c <= '9') nibble = static_cast<std::uint8_t>(c - '0');
        else if (c >= 'A' && c <= 'F') nibble = static_cast<std::uint8_t>(c - 'A' + 10);
        else if (c == '?') significant = 0;
        else {
            reportLineError(statement.reading, kBadMatchCodeCharacter, c,
                            statement.keyword.c_str());
            return 1;
        }
        // An even index starts a new byte in its high nibble, and an odd one fills the low nibble.
        // For "1F?0" the value is {0x1F, 0x00} and the mask is {0xFF, 0x0F}, because '?' clears
        // its mask nibble.
        int shift = i % 2 == 0 ? 4 : 0;
        if (shift == 4) {
            value.push_back(0);
            mask.push_back(0);
        }
        value.back() = static_cast<std::uint8_t>(value.back() | (nibble << shift));
        mask.back() = static_cast<std::uint8_t>(mask.back() | (significant << shift));
    }
    // The length is checked after the loop, so a bad character is reported first. `def` is written
    // only after both checks pass.
    if (code.size() % 2 != 0) {
        reportLineError(statement.reading, "matchCode must be byte-aligned in unpack statement %s!",
                        statement.keyword.c_str());
        return 1;
    }
    def.matchCode = std::move(value);
    def.mask = std::move(mask);
    return 0;
}

}  // namespace

int handlePackStatement(StatementContext& statement) {
    std::optional<std::string> name = statement.words.next();
    std::optional<std::string> call = statement.words.rest();
    if (!name || !call) {
        reportParameterMissing(statement);
        return 1;
    }
    // The pack definition is stored before the placeholder checks, so a template lacking "$a" or
    // "$f" is still kept, with code 2.
    statement.config.packs.push_back(PackDef{*name, *call});
    if (call->find("$a") == std::string::npos) {
        reportLineError(statement.reading, "$a missing in pack statement %s!",
                        statement.keyword.c_str());
        return 2;
    }
    if (call->find("$f") == std::string::npos) {
        reportLineError(statement.reading, "$f missing in pack statement %s!",
                        statement.keyword.c_str());
        return 2;
    }
    return 0;
}

int handleUnpackStatement(StatementContext& statement) {
    if (!statement.value) {
        reportParameterMissing(statement);
        return 1;
    }
    // A missing template word becomes an empty call, which then fails the "$a" check.
    std::string call = statement.words.nextQuoted().value_or("");
    statement.config.unpacks.emplace_back();
    UnpackDef& def = statement.config.unpacks.back();
    def.call = call;
    if (call.find("$a") == std::string::npos) {
        reportLineError(statement.reading, "$a missing in unpack statement %s!",
                        statement.keyword.c_str());
        return 2;
    }
    std::optional<std::string> offset = statement.words.next();
    std::optional<std::string> matchCode = statement.words.next();
    if (!offset || !matchCode) {
        reportLineError(statement.reading, "offset or match code missing in unpack statement %s!",
                        statement.keyword.c_str());
        return 1;
    }
    // readOffset writes the offset only on success, so a rejected word leaves the offset of the
    // new definition as constructed.
    if (!readOffset(*offset, def.offset)) {
        reportLineError(statement.reading, "Number is wrong for offset in unpack!");
        return 1;
    }
    return readMatchCode(statement, *matchCode, def);
}

int handlePackerStatement(StatementContext& statement) {
    // The link is dereferenced before the value is checked, so every packer statement needs a
    // link, even one without a value.
    LinkRecord& link = *statement.link;
    if (!statement.value) {
        reportParameterMissing(statement);
        return 1;
    }
    const std::string& name = *statement.value;
    // "none", in any case, clears the choice.
    if (caseCompare(name, "none") == 0) {
        link.packer.reset();
        return 0;
    }
    // The first pack whose name matches, ignoring case, wins. Its index is stored, so the pack
    // must be defined before it is chosen.
    for (std::size_t i = 0; i < statement.config.packs.size(); ++i) {
        if (caseCompare(statement.config.packs[i].name, name) == 0) {
            link.packer = i;
            return 0;
        }
    }
    reportLineError(statement.reading, "Packer %s not found for packer statement!", name.c_str());
    return 2;
}
