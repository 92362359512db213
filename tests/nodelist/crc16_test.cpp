#include "nodelist/crc16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Update = void (*)(std::uint16_t&, const void*, std::size_t);

std::uint16_t crcOf(Update update, const std::string& bytes) {
    std::uint16_t crc;
    crc16_init(crc);
    update(crc, bytes.data(), bytes.size());
    crc16_finish(crc);
    return crc;
}

std::vector<Update> allMethods() {
    std::vector<Update> methods = {crc16_update, crc16UpdateBytewise};
    for (const Crc16Method& m : crc16Methods()) methods.push_back(m.update);
    return methods;
}

TEST(Crc16, CheckValues) {
    for (Update update : allMethods()) {
        EXPECT_EQ(crcOf(update, "123456789"), 0x31C3);
        EXPECT_EQ(crcOf(update, ""), 0);
        EXPECT_EQ(crcOf(update, std::string(1, '\0')), 0);
        EXPECT_EQ(crcOf(update, "A"), 0x58E5);
    }
}

// Splitting the bytes into several calls gives the same value as one call.
TEST(Crc16, FeedingInPiecesContinues) {
    std::string text(1000, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
    std::uint16_t whole = crcOf(crc16UpdateBytewise, text);
    std::uint16_t crc;
    crc16_init(crc);
    crc16_update(crc, text.data(), 1);  // the pieces take the narrow and the wide paths
    crc16_update(crc, text.data() + 1, 130);
    crc16_update(crc, text.data() + 131, text.size() - 131);
    EXPECT_EQ(crc, whole);
}

// The CRCs of two pieces combine into the CRC of the pieces one after the other.
TEST(Crc16, CombiningTwoPiecesGivesTheWholeCrc) {
    std::mt19937 random(5309);
    for (std::size_t firstLength : std::initializer_list<std::size_t>{0, 1, 7, 300}) {
        for (std::size_t secondLength : std::initializer_list<std::size_t>{0, 1, 2, 15, 16, 257, 70000}) {
            std::string first(firstLength, '\0'), second(secondLength, '\0');
            for (char& c : first) c = static_cast<char>(random());
            for (char& c : second) c = static_cast<char>(random());
            EXPECT_EQ(crc16Combine(crcOf(crc16UpdateBytewise, first), crcOf(crc16UpdateBytewise, second),
                                    secondLength),
                      crcOf(crc16UpdateBytewise, first + second))
                << firstLength << " + " << secondLength;
        }
    }
}

// Every method this processor runs agrees with the byte table on random data of random lengths,
// start values and alignments, including lengths around the 16-, 64- and 256-byte steps.
TEST(Crc16, FastMethodsEqualByteTable) {
    std::mt19937 random(20030918);
    std::vector<unsigned char> buffer(70000 + 64);
    for (auto& b : buffer) b = static_cast<unsigned char>(random());
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 600; ++n) lengths.push_back(n);
    for (int i = 0; i < 300; ++i) lengths.push_back(random() % 70000);
    for (std::size_t n : lengths) {
        std::size_t offset = random() % 64;
        std::uint16_t start = static_cast<std::uint16_t>(random());
        std::uint16_t expected = start;
        crc16UpdateBytewise(expected, buffer.data() + offset, n);
        for (const Crc16Method& m : crc16Methods()) {
            std::uint16_t crc = start;
            m.update(crc, buffer.data() + offset, n);
            ASSERT_EQ(crc, expected) << m.name << " length " << n << " offset " << offset
                                     << " start " << start;
        }
    }
}

// The methods the tests above checked are named in the output; LKIT_CRC_METHODS (CI sets it from
// the processor's flags) lists those that must be among them, so a build that lost its fast path
// on a processor that has it fails instead of checking only the byte table.
TEST(Crc16, MethodsCheckedAreNamedAndTheRequiredOnesPresent) {
    std::string names;
    for (const Crc16Method& m : crc16Methods()) names += std::string(names.empty() ? "" : ",") + m.name;
    std::cout << "CRC methods checked: " << names << "\n";
    RecordProperty("crc_methods", names);
    const char* required = std::getenv("LKIT_CRC_METHODS");
    std::istringstream wanted(required ? required : "");
    for (std::string name; std::getline(wanted, name, ',');)
        EXPECT_NE(("," + names + ",").find("," + name + ","), std::string::npos) << name << " is not among " << names;
}

}  // namespace
