// Telling a line's directive by its first two characters must give the answer of testing every
// directive word in order.

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "config/reading/directives.h"
#include "helpers/text.h"

namespace {

// Each directive word tried in turn, in the order the reader gives them.
DirectiveWord directiveWordOneByOne(const std::string& line, std::size_t pos) {
    // The order carries meaning. if and elseif need a blank after the word, so ifdef x and elseif
    // with a tab fall through, the latter to else. else, like endif and include, needs nothing
    // after it, so includes counts as include.
    if (directiveAt(line, pos, "if ")) return DirectiveWord::If;
    if (directiveAt(line, pos, "ifdef ") || directiveAt(line, pos, "ifndef ")) return DirectiveWord::Ifdef;
    if (directiveAt(line, pos, "elseif ")) return DirectiveWord::Elseif;
    if (directiveAt(line, pos, "elif ")) return DirectiveWord::Elif;
    if (directiveAt(line, pos, "else")) return DirectiveWord::Else;
    if (directiveAt(line, pos, "endif")) return DirectiveWord::Endif;
    if (directiveAt(line, pos, "set ")) return DirectiveWord::Set;
    if (directiveAt(line, pos, "include")) return DirectiveWord::Include;
    // 11 is the length of commentchar, so the word must be followed by a blank or tab, not merely
    // start the line.
    if (directiveAt(line, pos, "commentchar") && pos + 11 < line.size() && isWhite(line[pos + 11]))
        return DirectiveWord::CommentChar;
    return DirectiveWord::None;
}

TEST(DirectiveWords, FirstCharactersAgreeWithEveryWordInTurn) {
    // Near misses such as setx, ifdefx, commentcharx and endiff are mixed with the real words, and
    // each is tried with every tail.
    const char* starts[] = {"if ", "ifdef ", "ifndef ", "elseif ", "elif ", "else", "endif", "set ",
                            "include", "commentchar ", "commentchar\t", "echoarea ", "if", "i",
                            "e", "en", "el", "s", "c", "elsewhere", "includes", "setx", "ifdefx",
                            "commentchar", "commentcharx", "endiff", "elseif\t", "elif\t", "\xC9" "f "};
    const std::string tails[] = {"", " ", "\t", "x", "[v]==a", "name", "\r", std::string(1, '\0')};
    // A fixed seed makes every run try the same lines.
    std::mt19937 random(7);
    int directives = 0;
    for (const char* start : starts) {
        for (const std::string& tail : tails) {
            for (int variant = 0; variant < 8; ++variant) {
                std::string word = start;
                // Upper-casing random letters checks that the fast test ignores case as the
                // word-by-word one does.
                for (char& c : word)
                    if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                // Flipping bit 0x20 changes a letter's case but turns a blank into a zero byte and
                // a tab into ')', so the word may stop being a directive.
                if (variant == 7 && !word.empty()) word[random() % word.size()] ^= 0x20;
                // Variants give indents of zero to two blanks or tabs, and the directive is sought
                // after the indent.
                std::string indent(static_cast<std::size_t>(variant % 3), variant % 2 ? '\t' : ' ');
                std::string line = indent + word + tail;
                DirectiveWord expected = directiveWordOneByOne(line, indent.size());
                ASSERT_EQ(directiveWordAt(line, indent.size()), expected) << '"' << line << '"';
                directives += expected != DirectiveWord::None;
            }
        }
    }
    // A floor on the directives found keeps the comparison from passing on lines that are almost
    // all None.
    EXPECT_GT(directives, 500);
}

}  // namespace
