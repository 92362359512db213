/*
 * Generates the statement list of the meshrc(5) page from the keyword table and swaps it into a
 * page between its two marker lines. Each row becomes a roff tagged paragraph: its keyword in bold
 * with its value form, its description, a default line when it has a handler, and the secret note
 * when marked. Forms, descriptions and defaults pass through roffText so that roff sets them
 * literally.
 */
#include "config/dispatch/keyword_manual.h"

namespace {

// Enumerations, kinds with rules of their own and kinds without a value get the empty form, unless
// the row gives its own form; an empty form prints the keyword alone.
std::string_view kindForm(ValueKind kind) {
    switch (kind) {
        case ValueKind::String:
        case ValueKind::QuotedString: return "text";
        case ValueKind::Path:
        case ValueKind::BoxPath:
        case ValueKind::PathList: return "directory";
        case ValueKind::PassthroughPath:
        case ValueKind::MsgBasePath: return "directory|passthrough";
        case ValueKind::File: return "file";
        case ValueKind::Boolean: return "[on|off]";
        case ValueKind::Decimal:
        case ValueKind::Count: return "number";
        case ValueKind::Octal: return "octal-number";
        case ValueKind::Mode: return "mode";
        case ValueKind::Version: return "major.minor";
        case ValueKind::Address: return "address";
        case ValueKind::LogLevels: return "levels";
        case ValueKind::GroupList: return "groups";
        case ValueKind::AttributeFlags: return "attributes";
        case ValueKind::SeenByList: return "net/node ...";
        case ValueKind::Duration: return "seconds[h|d|w|m|y]";
        case ValueKind::Enumeration:
        case ValueKind::OwnRules:
        case ValueKind::Ignored:
        case ValueKind::None: break;
    }
    return "";
}

// Text set as it is written: backslashes and minus signs escaped, a control character at the
// start of a line made literal.
std::string roffText(std::string_view text) {
    std::string out;
    // Roff reads a line that starts with a dot or an apostrophe as a request, and a leading \&
    // makes it plain text.
    if (!text.empty() && (text[0] == '.' || text[0] == '\'')) out += "\\&";
    for (char c : text) {
        // Example: --show-secrets comes out as \-\-show\-secrets, so roff prints minus signs
        // rather than hyphens and never reads a backslash in the text as an escape.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

}  // namespace

std::string_view valueFormOf(const KeywordEntry& entry) {
    if (entry.handler == nullptr) return "";
    return entry.valueForm ? std::string_view(entry.valueForm) : kindForm(entry.kind);
}

std::string renderStatementList(std::span<const KeywordEntry> table) {
    std::string out;
    for (const KeywordEntry& entry : table) {
        std::string_view form = valueFormOf(entry);
        out += ".TP\n";
        // Example: adddlc, a Boolean row without its own form, gives .BI "adddlc " "[on|off]"; the
        // blank inside the first quotes separates the keyword from its form.
        if (form.empty()) out += ".B " + std::string(entry.name) + "\n";
        else out += ".BI \"" + std::string(entry.name) + " \" \"" + roffText(form) + "\"\n";
        out += roffText(entry.description) + "\n";
        // A statement without a handler is refused: it has no setting to default.
        if (entry.handler != nullptr) out += ".br\nDefault: " + roffText(entry.defaultValue) + "\n";
        if (entry.secret) out += ".br\n" + roffText(kSecretNote) + "\n";
    }
    return out;
}

std::optional<std::string> statementListOf(std::string_view page) {
    std::size_t begin = page.find(kStatementListBegin);
    if (begin == std::string_view::npos) return std::nullopt;
    begin += kStatementListBegin.size();
    // The end marker counts only after the begin marker, so a page whose end line comes first
    // counts as having no list.
    std::size_t end = page.find(kStatementListEnd, begin);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(page.substr(begin, end - begin));
}

std::optional<std::string> withStatementList(std::string_view page, std::string_view list) {
    std::size_t begin = page.find(kStatementListBegin);
    if (begin == std::string_view::npos) return std::nullopt;
    begin += kStatementListBegin.size();
    std::size_t end = page.find(kStatementListEnd, begin);
    if (end == std::string_view::npos) return std::nullopt;
    // Both marker lines stay: the page up to the end of the begin line, then the list, then the
    // page from the end line on.
    return std::string(page.substr(0, begin)) + std::string(list) + std::string(page.substr(end));
}
