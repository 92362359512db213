// Fuzzes the wildcard matcher with an arbitrary text and pattern (split at the input's first zero
// byte), and checks what must always hold: "*" matches everything, a text matches itself with
// its special characters escaped.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_require.h"
#include "helpers/text.h"

namespace {


std::string escaped(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') pattern.push_back('\\');
        pattern.push_back(c);
    }
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t cut = input.find('\0');
    std::string text = input.substr(0, cut);
    std::string pattern = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    int exact = wildMatch(text, pattern);
    int blind = wildMatchNoCase(text, pattern);
    FUZZ_REQUIRE(exact == 0 || exact == 1);
    FUZZ_REQUIRE(blind == 0 || blind == 1);
    FUZZ_REQUIRE(wildMatch(text, "*") == 1);
    FUZZ_REQUIRE(wildMatch(text, escaped(text)) == 1);
    return 0;
}
