// The keyword index must give the answers of the binary search over the table it replaces, for
// every name in any case and for words that are almost names.

#include "config/dispatch/keyword_index.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "config/dispatch/keyword_table.h"
#include "helpers/text.h"

namespace {

// The reference answer: lookupKeyword with the sorted flag set, called on the lowered word.
const KeywordEntry* bySearch(std::string word) {
    return lookupKeyword(keywordTable(), true, strLower(word));
}

// A fixed seed makes the random words the same on every run.
TEST(KeywordIndex, AgreesWithTheBinarySearch) {
    std::mt19937 random(20240611);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::string bytes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-\xFE\xC1";
    // Edge words: an empty word, a word too short to match, a word past the last name, a name with
    // a trailing tab, and a name with an embedded NUL. The NUL word is built with an explicit
    // length so the byte is kept. The 100-letter word is far longer than any name.
    std::vector<std::string> words = {"", "a", "zzz", "echoarea\t", std::string("echo\0area", 9),
                                      std::string(100, 'e')};
    for (const KeywordEntry& entry : keywordTable()) {
        std::string name = entry.name;
        words.push_back(name);
        // Variant 0 is the name in random case. Variants 1 to 5 also drop the last byte, append a
        // byte, replace a byte, insert a byte or erase a byte.
        for (int variant = 0; variant < 6; ++variant) {
            std::string word = name;
            for (char& c : word)
                if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            switch (variant) {
            case 1: word.pop_back(); break;
            case 2: word.push_back(bytes[pick(bytes.size())]); break;
            case 3: word[pick(word.size())] = bytes[pick(bytes.size())]; break;
            case 4: word.insert(pick(word.size() + 1), 1, bytes[pick(bytes.size())]); break;
            case 5: word.erase(pick(word.size()), 1); break;
            }
            words.push_back(word);
        }
    }
    // Adds 5000 random words of 1 to 20 bytes.
    for (int i = 0; i < 5000; ++i) {
        std::string word(1 + pick(20), ' ');
        for (char& c : word) c = bytes[pick(bytes.size())];
        words.push_back(word);
    }
    int found = 0;
    for (const std::string& word : words) {
        const KeywordEntry* expected = bySearch(word);
        // findKeywordAsWritten must fold case itself. findKeyword must agree when it is given the
        // lowered word.
        ASSERT_EQ(findKeywordAsWritten(word), expected) << word;
        std::string lower = word;
        ASSERT_EQ(findKeyword(strLower(lower)), expected) << word;
        // For a word with upper-case letters, findKeyword on the unlowered form must miss, because
        // it expects lower case only.
        if (lower != word) {
            ASSERT_EQ(findKeyword(word), nullptr) << word << " is not lower case";
        }
        found += expected != nullptr;
    }
    // Each name is pushed once as written and once in random case (variant 0), so at least 263 × 2
    // lookups hit. Mutated words that happen to land on a name can raise the count.
    EXPECT_GE(found, 263 * 2) << "every name is found, in its own case and in another";
}

// With names out of order and "beta" twice, findFolded must give what lookupKeyword's linear path
// gives. findExact must return the first of the two equal names and must not fold case.
TEST(KeywordIndex, TableOutOfOrderGivesTheLinearScansAnswer) {
    const KeywordEntry table[] = {{"beta", ValueKind::String, Scope::Global, nullptr, "none", "B."},
                                  {"alpha", ValueKind::String, Scope::Global, nullptr, "none", "A."},
                                  {"beta", ValueKind::String, Scope::Global, nullptr, "none", "B2."}};
    KeywordIndex index(table);
    for (const char* word : {"beta", "BETA", "alpha", "Alpha", "gamma", "alph", "betas"}) {
        std::string lower = word;
        EXPECT_EQ(index.findFolded(word), lookupKeyword(table, false, strLower(lower))) << word;
    }
    EXPECT_EQ(index.findExact("beta"), &table[0]) << "the first of two equal names";
    EXPECT_EQ(index.findExact("Beta"), nullptr);
}

}  // namespace
