// The wide search for the Nth line end finds exactly what one memchr per line finds, wherever the
// line ends fall in its 64-byte blocks and however many of them a block holds.
#include "nodelist/line_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(LineEnds, WideSearchAgreesWithOneMemchrPerLine) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        // From LFs in every byte to long lines spanning several blocks.
        unsigned density = 1 + static_cast<unsigned>(random() % 200);
        std::string text(random() % 700, 'x');
        for (char& c : text) {
            if (random() % density == 0) c = '\n';
            else if (random() % 5 == 0) c = static_cast<char>(random());  // any byte at all
        }
        std::size_t from = text.empty() ? 0 : random() % (text.size() + 1);
        int want = 1 + static_cast<int>(random() % (random() % 2 ? 5 : 150));
        const char* begin = text.data() + from;
        const char* stop = text.data() + text.size();
        int wideLeft = want, portableLeft = want;
        const char* wide = skipLineEnds(begin, stop, wideLeft);
        const char* portable = skipLineEndsPortable(begin, stop, portableLeft);
        ASSERT_EQ(wide - text.data(), portable - text.data()) << "round " << round;
        ASSERT_EQ(wideLeft, portableLeft) << "round " << round;
    }
}

}  // namespace
