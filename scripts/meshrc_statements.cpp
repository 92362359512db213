// Rewrites the statement list of meshrc(5) from the keyword table:
//   meshrc_statements MAN_DIRECTORY
// The page is MAN_DIRECTORY/meshrc.5, or MAN_DIRECTORY/meshrc.5.in when that does not exist; the
// text between its two marker lines is replaced, the rest left as it is. The CMake target
// `meshrc_statements` runs it on the source tree's page.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/dispatch/keyword_manual.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: meshrc_statements MAN_DIRECTORY\n");
        return 64;
    }
    std::filesystem::path page = std::filesystem::path(argv[1]) / "meshrc.5";
    if (!std::filesystem::exists(page)) page += ".in";
    std::ifstream in(page, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "meshrc_statements: cannot read %s\n", page.c_str());
        return 1;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string list = renderStatementList(keywordTable());
    std::optional<std::string> updated = withStatementList(text, list);
    if (!updated) {
        std::fprintf(stderr, "meshrc_statements: %s lacks the lines '%.*s' and '%.*s'\n", page.c_str(),
                     int(kStatementListBegin.size() - 1), kStatementListBegin.data(),
                     int(kStatementListEnd.size() - 1), kStatementListEnd.data());
        return 1;
    }
    if (*updated == text) {
        std::printf("%s: statement list up to date\n", page.c_str());
        return 0;
    }
    std::ofstream out(page, std::ios::binary | std::ios::trunc);
    out << *updated;
    if (!out.flush()) {
        std::fprintf(stderr, "meshrc_statements: cannot write %s\n", page.c_str());
        return 1;
    }
    std::printf("%s: statement list rewritten\n", page.c_str());
    return 0;
}
