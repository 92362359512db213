// The links that plain address words name, remembered by the words: each answer must be what
// reading the word and looking its address up gives, also after links are added or the last one
// is moved.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/record/address.h"
#include "config/record/link_word_index.h"

namespace {

// What the word names when it is read every time; none for a word that is no plain address.
std::optional<std::vector<std::size_t>> readEveryTime(const ConfigRecord& config,
                                                      std::string_view word) {
    Address address;
    if (!readPlainAddress(word, address)) return std::nullopt;
    std::vector<std::size_t> links;
    for (std::size_t i = 0; i < config.links.size(); ++i)
        if (sameNode(config.links[i].aka, address)) links.push_back(i);
    return links;
}

TEST(LinkWordIndex, AnswersAsReadingTheWordEveryTime) {
    std::mt19937 random(2026);
    auto pick = [&](unsigned n) { return static_cast<int>(random() % n); };
    // Plain words over a few nets (points, leading zeros, parts beyond 65535), and words that
    // are no plain address; some longer than the index remembers.
    auto word = [&]() {
        switch (pick(8)) {
            case 0: return std::string("2:*/*");
            case 1: return "2:500" + std::to_string(pick(3)) + "/" + std::to_string(pick(8)) + ".";
            case 2: return "0002:0500" + std::to_string(pick(3)) + "/0000000" + std::to_string(pick(8));
            case 3: return "2:" + std::to_string(5000 + 65536 * pick(2)) + "/" + std::to_string(pick(8));
            case 4: return std::string("2:5000/1.00000000000000000001");
            default:
                return std::to_string(1 + pick(2)) + ":500" + std::to_string(pick(3)) + "/" +
                       std::to_string(pick(8)) + (pick(3) == 0 ? "." + std::to_string(pick(3)) : "");
        }
    };
    ConfigRecord config;
    LinkAddressIndex index;
    LinkWordIndex words;
    for (int round = 0; round < 60; ++round) {
        if (config.links.empty() || pick(2) == 0) {
            for (int added = 1 + pick(4); added > 0; --added) {
                LinkRecord& link = config.links.emplace_back();
                link.aka = Address{1 + pick(2), 5000 + pick(3), pick(8), pick(4) == 0 ? pick(3) : 0, {}};
            }
        } else {  // the last link moved, as an `aka` statement moves it: nothing tells the index
            Address& moved = config.links.back().aka;
            moved.node = (moved.node + 1 + pick(7)) % 8;
        }
        for (int asked = 0; asked < 40; ++asked) {
            const std::string w = word();
            std::optional<std::span<const std::size_t>> found = words.linksNamedBy(config, index, w);
            std::optional<std::vector<std::size_t>> expected = readEveryTime(config, w);
            ASSERT_EQ(found.has_value(), expected.has_value()) << w;
            if (found) {
                EXPECT_EQ(std::vector<std::size_t>(found->begin(), found->end()), *expected)
                    << w << " in round " << round;
            }
        }
    }
}

}  // namespace
