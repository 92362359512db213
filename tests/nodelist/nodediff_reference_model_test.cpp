// Applying a nodediff against a plain reference: the same run done the straightforward way, with stdio's
// fgets into a 128-byte line buffer and a 64-byte command buffer, over many generated lists and
// nodediffs built to hit the piece boundaries. New list bytes, messages and exit code must agree.
#include <climits>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "helpers/env.h"
#include "nodelist/nodediff_application.h"
#include "nodelist/nodediff_mismatch.h"
#include "tests/support/env_wrapper.h"
#include "tests/support/nodelist_fixture.h"

using namespace testing_support;
using namespace nodelist_fixture;

namespace {

struct Result {
    int code = 0;
    std::string err;
    std::optional<std::string> newList;  // NODELIST.260 after the run
};

/// One fgets into a buffer of `size` bytes; the number of bytes read comes from the stream
/// position, so NUL bytes count like any other. nullopt when fgets gives nothing.
std::optional<std::string> fgetsPiece(std::FILE* f, int size) {
    char buffer[128];
    long before = std::ftell(f);
    if (!std::fgets(buffer, size, f)) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(std::ftell(f) - before));
}

/// The differ's header reader, state by state; a header is a comment line.
bool modelHeader(const std::string& file, unsigned& day, bool& hasCrc, unsigned& crc) {
    int state = 0;
    day = crc = 0;
    if (file.empty() || file[0] != ';') return false;
    for (char byte : file) {
        auto c = static_cast<unsigned char>(byte);
        bool digit = c >= '0' && c <= '9';
        if (c == '\n') {
            hasCrc = state == 5 || state == 6;
            if (!hasCrc) crc = 0;
            return state >= 2;
        }
        switch (state) {
            case 0: if (c == '-') state = 1; break;
            case 1: if (digit) { day = c - '0'; state = 2; } break;
            case 2: if (digit) day = (day * 10 + c - '0') & 0xFFFF; else if (c != '-' && c != ':') state = 3; break;
            case 3: if (c == ':') state = 4; break;
            case 4: if (digit) { crc = c - '0'; state = 5; } break;
            case 5: if (digit) crc = (crc * 10 + c - '0') & 0xFFFF; else if (c != '-' && c != ':') state = 6; break;
            default: break;
        }
    }
    return false;
}

/// True when the covered bytes of `list` (behind its first line, up to the first 0x1A) give CRC
/// `stated` once each LF that no CR precedes is read as CR LF.
bool crcMatchesWithCrLf(const std::string& list, unsigned stated) {
    std::size_t lf = list.find('\n');
    std::string body = list.substr(lf + 1, list.find('\x1A', lf + 1) - lf - 1), expanded;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) expanded += '\r';
        expanded += body[i];
    }
    return nodelist_fixture::crcOf(expanded) == stated;
}

/// The run of "lpatch NODELIST.253 NODEDIFF.260" on these files, done the straightforward way.
/// Where the first lines differ, the lines that name the list the nodediff was made against are
/// the library's own (nodediff_application_test checks them).
Result model(const std::string& listPath, const std::string& diffPath) {
    std::FILE* list = std::fopen(listPath.c_str(), "rb");
    std::FILE* diff = std::fopen(diffPath.c_str(), "rb");
    Result r;
    auto fail = [&](const std::string& message) {
        std::fclose(list);
        std::fclose(diff);
        r.code = 8;
        r.err = message + "Processing aborted.\n";
        return r;
    };
    const std::string listName = "NODELIST.253", diffName = "NODEDIFF.260";
    for (;;) {
        std::optional<std::string> l = fgetsPiece(list, 128), d = fgetsPiece(diff, 128);
        if (!l || !d || l->empty()) return fail("I/O error.\n");
        if (d->size() < l->size() || d->compare(0, l->size(), *l) != 0)
            return fail(diffName + " does not seem to apply to " + listName + ".\n" +
                        nodediffMismatchDetails(diffPath, listPath));
        if (l->back() == '\n') break;
    }
    std::rewind(list);

    std::string out;
    std::uint16_t crc = 0;
    bool firstLineDone = false;
    bool markSeen = false;  // the CRC ends at the first 0x1A behind the first line, as lcheck's
    // One line from `from` (to the new list when `keep`); false when it cannot be completed.
    auto line = [&](std::FILE* from, bool keep) {
        for (;;) {
            std::optional<std::string> piece = fgetsPiece(from, 128);
            if (!piece || piece->empty()) return false;
            if (keep) {
                out += *piece;
                std::size_t covered = piece->size();
                if (firstLineDone && !markSeen && piece->find('\x1A') != std::string::npos) {
                    covered = piece->find('\x1A');
                    markSeen = true;
                    crc16UpdateBytewise(crc, piece->data(), covered);
                } else if (!markSeen) {
                    crc16UpdateBytewise(crc, piece->data(), covered);
                }
            }
            if (piece->back() == '\n') break;
        }
        if (keep && !firstLineDone) {
            crc = 0;
            firstLineDone = true;
        }
        return true;
    };
    while (std::optional<std::string> command = fgetsPiece(diff, 64)) {
        if ((*command)[0] == '\0' || (*command)[0] == '\x1A') break;
        long value = std::strtol(command->c_str() + 1, nullptr, 10);  // atoi, but never wrapped
        int count = value > INT_MAX || value < INT_MIN ? 0 : static_cast<int>(value);
        const char* failure = nullptr;
        std::FILE* from = (*command)[0] == 'A' ? diff : list;
        switch ((*command)[0]) {
            case 'A': failure = "Add failed (%d / %d)\n"; break;
            case 'C': failure = "Copy failed (%d / %d)\n"; break;
            case 'D': failure = "Delete failed (%d / %d)\n"; break;
        }
        if (!failure || count <= 0) return fail("Illegal command encountered.\n");
        for (int done = 0; done < count; ++done) {
            if (!line(from, (*command)[0] != 'D')) {
                char message[100];
                std::snprintf(message, sizeof message, failure, done, count);
                return fail(message);
            }
        }
    }
    out += '\x1A';
    unsigned day, headerCrc;
    bool hasCrc;
    if (!modelHeader(out, day, hasCrc, headerCrc)) return fail("New file is not a valid nodelist.\n");
    if (hasCrc && headerCrc != crc)
        return fail("New file does not pass CRC test.\n" +
                    std::string(crcMatchesWithCrLf(out, headerCrc)
                                    ? "Nodelist NODELIST.260: its CRC matches with CR LF line ends: the line ends "
                                      "were converted on the way, the content is intact.\n"
                                    : ""));
    if (day != 260) return fail("New day number and diff file name do not match.\n");
    std::fclose(list);
    std::fclose(diff);
    r.newList = out;
    return r;
}

/// Generates lists and nodediffs whose lines and command lines straddle the piece sizes.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }

    /// A length near one of the piece boundaries, or a short one.
    std::size_t lineLength() {
        static const std::size_t lengths[] = {0, 1, 2, 61, 62, 63, 64, 65, 125, 126, 127, 128, 129, 253, 254, 255, 256};
        return chance(50) ? below(40) : lengths[below(sizeof lengths / sizeof lengths[0])];
    }

    /// One line of exactly `length` bytes including its line end (CR LF, LF, or none at all).
    std::string line(std::size_t length, bool withEnd = true) {
        std::string end = !withEnd ? "" : chance(70) ? "\r\n" : "\n";
        if (end.size() > length) end = withEnd && length > 0 ? "\n" : "";
        std::string s;
        while (s.size() + end.size() < length) {
            unsigned k = below(60);
            s += k == 0 ? '\0' : k == 1 ? '\x1A' : static_cast<char>('a' + below(26));
        }
        return s + end;
    }

    /// A header line for `day` of about `length` bytes; "00000" is where its CRC goes.
    std::string header(unsigned day, std::size_t length) {
        std::string s = ";A Friday -- Day number " + std::to_string(day) + " : 00000";
        std::string end = chance(80) ? "\r\n" : "\n";
        if (s.size() + end.size() < length) s.insert(3, length - s.size() - end.size(), 'x');
        return s + end;
    }

    std::string list() {
        if (chance(2)) return "";
        if (chance(2)) return line(lineLength(), false);  // a first line that never ends
        std::string s = header(253, lineLength());
        unsigned lines = below(12);
        for (unsigned i = 0; i < lines; ++i) s += line(std::max<std::size_t>(lineLength(), 1));
        if (chance(15)) s += line(lineLength() + 1, false);  // a last line without LF
        if (chance(50)) s += "\x1A";
        return s;
    }

    /// The first line of `list`, sometimes changed so that it no longer (or only partly) matches.
    std::string firstLineOf(const std::string& list) {
        std::size_t lf = list.find('\n');
        std::string first = list.substr(0, lf == std::string::npos ? list.size() : lf + 1);
        switch (below(40)) {
            case 0: if (!first.empty()) first[below(static_cast<unsigned>(first.size()))] ^= 1; break;
            case 1: first.resize(below(static_cast<unsigned>(first.size()) + 1)); break;
            case 2: first.insert(first.empty() ? 0 : first.size() - 1, line(below(200), false)); break;
            default: break;
        }
        return first;
    }

    /// A command line: mostly well formed, sometimes padded past 63 bytes or malformed.
    std::string command(char letter, int count) {
        std::string end = chance(70) ? "\r\n" : "\n";
        std::string number = std::to_string(count);
        switch (below(60)) {
            case 0: return letter + number + std::string(below(6) + 58, ' ') + end;
            case 1: return std::string(1, letter) + std::string(below(66), ' ') + number + end;
            case 2: return std::string(1, letter) + "+" + number + end;
            case 3: return std::string(1, letter) + (chance(50) ? "0" : "-1") + end;
            case 4: return std::string(1, letter) + "4294967297" + end;  // too large: illegal
            case 5: return std::string(1, static_cast<char>(letter | 0x20)) + number + end;
            case 6: return end;
            case 7: return std::string(1, letter) + number;  // no line end
            default: return letter + number + end;
        }
    }

    /// A nodediff for `list`: its first line, then the new header and a run of commands.
    std::string diff(const std::string& list, std::size_t& crcAt) {
        if (chance(2)) return "";
        std::string s = firstLineOf(list);
        std::size_t listLines = 0;
        for (char c : list) listLines += c == '\n';
        s += command('D', 1);
        s += command('A', 1);
        std::string header = this->header(chance(90) ? 260 : 261, lineLength());
        crcAt = s.size() + header.find("00000");
        s += header;
        unsigned commands = below(8);
        for (unsigned i = 0; i < commands; ++i) {
            unsigned kind = below(10);
            int count = static_cast<int>(below(4)) + 1;
            if (kind < 4) {
                s += command('C', count);
            } else if (kind < 6) {
                s += command('D', count);
            } else if (kind < 9) {
                s += command('A', count);
                bool cutShort = chance(5);  // the nodediff ends inside the lines to add
                for (int k = cutShort ? 1 : 0; k < count; ++k) s += line(std::max<std::size_t>(lineLength(), 1));
                if (cutShort) return s;
            } else {
                s += chance(50) ? std::string("\0C1\n", 4) : "\x1A";
            }
        }
        if (chance(30)) s += "C" + std::to_string(listLines) + "\r\n";
        if (chance(10)) s += line(below(10) + 1, false);  // a tail without LF
        if (chance(30)) s += "\x1A";
        return s;
    }

private:
    std::mt19937 random_;
};

/// The platform without flushes to the disk, which would only slow thousands of runs down.
class NoSyncEnv : public testing_support::EnvWrapper {
public:
    bool syncFile(int) override { return true; }
};

Result runDiffer(const TempDir& dir) {
    NodediffResult applied = applyNodediff({dir.file("NODELIST.253"), dir.file("NODEDIFF.260")});
    Result r;
    r.code = applied.ok ? 0 : 8;
    r.err = applied.messages;
    r.newList = readFile(dir.file("NODELIST.260"));
    // Messages name the files as given; the model names them without the directory.
    for (std::size_t at; (at = r.err.find(dir.path() + "/")) != std::string::npos;)
        r.err.erase(at, dir.path().size() + 1);
    return r;
}

TEST(NodediffReference, AgreesWithALineBufferRunOverGeneratedInputs) {
    NoSyncEnv noSync;
    ScopedEnv scoped(&noSync);
    int successes = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        Generator g(seed);
        std::string list = g.list();
        std::size_t crcAt = 0;
        std::string diff = g.diff(list, crcAt);
        if (g.chance(10)) diff.replace(crcAt, 5, "     ");  // a new header without CRC
        if (g.chance(5)) {
            // The nodediff ends anywhere, often at a piece boundary of its first line.
            static const std::size_t cuts[] = {126, 127, 128, 253, 254, 255};
            diff.resize(std::min(diff.size(), g.chance(50) ? cuts[g.below(6)] : g.below(static_cast<unsigned>(diff.size()) + 1)));
        }
        TempDir dir;
        writeFile(dir.file("NODELIST.253"), list);
        writeFile(dir.file("NODEDIFF.260"), diff);
        // Put the CRC the model's new list needs into the new header, mostly.
        Result expected = model(dir.file("NODELIST.253"), dir.file("NODEDIFF.260"));
        if (expected.err.starts_with("New file does not pass CRC test.\n") && crcAt + 5 <= diff.size() &&
            g.chance(85)) {
            // Without digits behind its colon the header carries no CRC, and the model's new list
            // shows which bytes the CRC covers: from the first LF to the first 0x1A.
            std::string unchecked = diff;
            unchecked.replace(crcAt, 5, "     ");
            writeFile(dir.file("NODEDIFF.260"), unchecked);
            if (std::optional<std::string> produced = model(dir.file("NODELIST.253"), dir.file("NODEDIFF.260")).newList) {
                std::size_t lf = produced->find('\n');
                char digits[8];
                std::snprintf(digits, sizeof digits, "%05u",
                              static_cast<unsigned>(nodelist_fixture::crcOf(
                                  produced->substr(lf + 1, produced->find('\x1A', lf + 1) - lf - 1))));
                diff.replace(crcAt, 5, digits);
            }
            writeFile(dir.file("NODEDIFF.260"), diff);
            expected = model(dir.file("NODELIST.253"), dir.file("NODEDIFF.260"));
        }
        // The model names the files without their directory.
        for (std::size_t at; (at = expected.err.find(dir.path() + "/")) != std::string::npos;)
            expected.err.erase(at, dir.path().size() + 1);
        Result got = runDiffer(dir);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(got.code, expected.code) << got.err;
        ASSERT_EQ(got.err, expected.err);
        ASSERT_EQ(got.newList, expected.newList);
        // Nothing but the inputs and, on success, the new list is left.
        std::vector<std::string> names = {"NODEDIFF.260", "NODELIST.253"};
        if (expected.newList) names.push_back("NODELIST.260");
        ASSERT_EQ(listDir(dir.path()), names);
        ASSERT_EQ(readFile(dir.file("NODELIST.253")), list);
        successes += expected.code == 0;
    }
    // The generator must reach the success path often enough for the comparison to mean much.
    EXPECT_GT(successes, 300);
}

}  // namespace
