// Fuzzes the quoting of unpacker command lines. The values ("$a", "$f", "$p") are arbitrary bytes,
// as file names other systems choose can be; the template is made of letters, blanks, quotes and
// backslashes around the placeholders (no character that would run anything). The property:
// /bin/sh splits the filled command into the same words as it splits the template with a plain
// marker for each placeholder, each marker replaced by its value unchanged (an empty value is
// left out of the template, as putting it in as it is leaves it out).

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "helpers/command_template.h"

namespace {


const std::string kMarkers[3] = {"QQAQQ", "QQFQQ", "QQPQQ"};

// The words /bin/sh makes of `arguments`, or none when it refuses them (unbalanced quotes).
std::optional<std::vector<std::string>> shellWords(const std::string& arguments) {
    std::string command = "printf '%s\\0' " + arguments;
    std::FILE* shell = popen(command.c_str(), "r");
    if (!shell) return std::nullopt;
    std::string output;
    char buffer[4096];
    for (;;) {
        // libFuzzer's timer signal may interrupt the read; only the end of the output ends it.
        ssize_t n = ::read(fileno(shell), buffer, sizeof buffer);
        if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    if (pclose(shell) != 0) return std::nullopt;
    std::vector<std::string> words;
    std::size_t begin = 0;
    for (std::size_t end; (end = output.find('\0', begin)) != std::string::npos; begin = end + 1)
        words.push_back(output.substr(begin, end - begin));
    return words;
}

// `word` with each marker replaced by its value, in one pass.
std::string withValues(const std::string& word, const std::string (&values)[3]) {
    std::string result;
    for (std::size_t i = 0; i < word.size();) {
        int which = -1;
        for (int k = 0; k < 3; ++k)
            if (word.compare(i, kMarkers[k].size(), kMarkers[k]) == 0) which = k;
        if (which < 0) {
            result.push_back(word[i++]);
        } else {
            result += values[which];
            i += kMarkers[which].size();
        }
    }
    return result;
}

std::string withoutZeros(std::string text) {
    std::erase(text, '\0');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    static const char kAlphabet[] = "ab Z9-=./'\"\\";
    std::string shape = input.ConsumeRandomLengthString(48);
    std::string values[3];
    values[0] = withoutZeros(input.ConsumeRandomLengthString(40));
    values[1] = withoutZeros(input.ConsumeRandomLengthString(40));
    values[2] = withoutZeros(input.ConsumeRemainingBytesAsString());
    std::string templ, marked;
    for (char c : shape) {
        unsigned pick = static_cast<unsigned char>(c) % 16u;
        if (pick < 12) {
            templ.push_back(kAlphabet[pick]);
            marked.push_back(kAlphabet[pick]);
        } else if (pick < 15) {
            templ += std::string("$") + "afp"[pick - 12];
            if (!values[pick - 12].empty()) marked += kMarkers[pick - 12];
        } else {
            templ.push_back(' ');
            marked.push_back(' ');
        }
    }

    std::optional<std::vector<std::string>> expected = shellWords(marked);
    if (!expected) return 0;  // the template itself is no valid shell text
    for (std::string& word : *expected) word = withValues(word, values);
    std::string filled = fillShellCommandTemplate(templ, values[0], values[1], values[2]);
    std::optional<std::vector<std::string>> actual = shellWords(filled);
    if (!actual || *actual != *expected) {
        std::fprintf(stderr, "template: [%s]\nfilled: [%s]\n", templ.c_str(), filled.c_str());
        for (const std::string& word : *expected) std::fprintf(stderr, "expected word: [%s]\n", word.c_str());
        if (actual)
            for (const std::string& word : *actual) std::fprintf(stderr, "actual word: [%s]\n", word.c_str());
    }
    FUZZ_REQUIRE(actual && *actual == *expected);
    return 0;
}
