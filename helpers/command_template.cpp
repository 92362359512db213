#include "helpers/command_template.h"

namespace {

// Walks `templ` once: `literal(text)` receives each stretch of template text in order and
// `value(text)` each placeholder's value ("$a", "$f", "$p"; only lower-case letters count).
// A "$" followed by anything else stays template text, and the character after it is examined
// again as ordinary text.
template <typename Literal, typename Value>
void scanTemplate(std::string_view templ, std::string_view archive, std::string_view file,
                  std::string_view directory, Literal&& literal, Value&& value) {
    std::size_t start = 0;  // beginning of the template text not yet handed out
    std::size_t pos = 0;
    while (true) {
        std::size_t dollar = templ.find('$', pos);
        if (dollar == std::string_view::npos) {
            literal(templ.substr(start));
            return;
        }
        char next = dollar + 1 < templ.size() ? templ[dollar + 1] : '\0';
        std::string_view v;
        bool placeholder = true;
        switch (next) {
            case 'a': v = archive; break;
            case 'f': v = file; break;
            case 'p': v = directory; break;
            default: placeholder = false; break;
        }
        if (!placeholder) {
            pos = dollar + 1;
            continue;
        }
        literal(templ.substr(start, dollar - start));
        value(v);
        start = pos = dollar + 2;
    }
}

// How /bin/sh reads the command line at the present point.
enum class Quoting { None, Double, Single };

// Follows the shell's reading of template text: quotes and backslash escapes.
struct ShellState {
    Quoting quoting = Quoting::None;
    bool escapePending = false;  // the last character was an active backslash
    bool dollarActive = false;   // the last character was a "$" that the shell would expand

    void follow(std::string_view text) {
        for (char c : text) {
            dollarActive = false;
            if (escapePending) {
                escapePending = false;
                continue;
            }
            if (c == '$' && quoting != Quoting::Single) {
                dollarActive = true;
                continue;
            }
            switch (quoting) {
                case Quoting::None:
                    if (c == '\\') escapePending = true;
                    else if (c == '\'') quoting = Quoting::Single;
                    else if (c == '"') quoting = Quoting::Double;
                    break;
                case Quoting::Double:
                    if (c == '\\') escapePending = true;
                    else if (c == '"') quoting = Quoting::None;
                    break;
                case Quoting::Single:
                    if (c == '\'') quoting = Quoting::None;
                    break;
            }
        }
    }
};

// Appends `value` so that the shell, reading at `state`, takes it as exactly its own text.
void appendQuoted(std::string& out, ShellState& state, std::string_view value) {
    // An empty value is nothing at all, as the template reads with the value put in as it is:
    // outside quotes it leaves no word behind, and a backslash or "$" of the template before it
    // acts on what follows, as the template reads without the placeholder.
    if (value.empty()) return;
    if (state.escapePending) {
        // A backslash in the template stands right before the value and would take its first
        // character (or the backslash that quotes it). It acts as it would before a plain
        // letter: outside quotes it vanishes (a newline after it forms a line continuation,
        // which the shell removes), inside double quotes it stays a backslash (a second one
        // makes the pair one literal backslash). Either way the value is left untouched.
        out += state.quoting == Quoting::Double ? '\\' : '\n';
        state.escapePending = false;
    }
    if (state.dollarActive) {
        // A "$" of the template stands right before the value; the shell would join the two
        // into an expansion of the value's characters. It becomes a plain "$" instead.
        out.insert(out.size() - 1, 1, '\\');
        state.dollarActive = false;
    }
    switch (state.quoting) {
        case Quoting::None:
            out += '\'';
            for (char c : value) {
                if (c == '\'') out += "'\\''";
                else out += c;
            }
            out += '\'';
            return;
        case Quoting::Double:
            for (char c : value) {
                if (c == '"' || c == '$' || c == '`' || c == '\\') out += '\\';
                out += c;
            }
            return;
        case Quoting::Single:
            for (char c : value) {
                if (c == '\'') out += "'\\''";
                else out += c;
            }
            return;
    }
}

}  // namespace

std::string fillShellCommandTemplate(std::string_view templ, std::string_view archive,
                                     std::string_view file, std::string_view directory) {
    std::string out;
    ShellState state;
    scanTemplate(
        templ, archive, file, directory,
        [&](std::string_view text) {
            out += text;
            state.follow(text);
        },
        [&](std::string_view value) { appendQuoted(out, state, value); });
    return out;
}
