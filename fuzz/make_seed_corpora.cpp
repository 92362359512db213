// Writes the seed corpus of every fuzz target: real network lists, nodediffs and archives where
// the real-world data is at hand, generated lists and diffs, and configurations like the ones the
// tests use.
//   make_seed_corpora OUTPUT_DIR SOURCE_DIR [REAL_WORLD_DIR]

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/nodelist_maker.h"
#include "tests/support/random_configuration.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so a missing source file adds
// an empty seed.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One output directory per fuzz target, with seeds named seed-0, seed-1 and so on in the order
// they are added.
struct Corpus {
    std::string dir;
    int count = 0;
    // The mkdir result is ignored, so an existing directory is reused and its same-numbered seeds
    // are overwritten.
    Corpus(const std::string& root, const char* target) : dir(root + "/" + target) { ::mkdir(dir.c_str(), 0755); }
    void add(const std::string& bytes) {
        std::ofstream out(dir + "/seed-" + std::to_string(count++), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

// Takes the last three characters of the name as a number: "NODELIST.262" gives 262.
unsigned dayOf(const std::string& name) { return unsigned(std::stoul(name.substr(name.size() - 3))); }

// The nodediff fuzzer's input: flags, the two day numbers, the list's length, list, diff.
std::string nodediffInput(unsigned flags, unsigned listDay, unsigned diffDay, const std::string& list,
                          const std::string& diff) {
    // Layout: byte 0 holds the flags, bytes 1-2 and 3-4 hold the two days (low byte first), and
    // bytes 5-7 hold the list length over 24 bits. Example: day 262 (0x106) is written as 0x06
    // then 0x01.
    std::string input;
    input.push_back(char(flags));
    input.push_back(char(listDay & 0xFF));
    input.push_back(char(listDay >> 8));
    input.push_back(char(diffDay & 0xFF));
    input.push_back(char(diffDay >> 8));
    input.push_back(char(list.size() & 0xFF));
    input.push_back(char((list.size() >> 8) & 0xFF));
    input.push_back(char((list.size() >> 16) & 0xFF));
    return input + list + diff;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: make_seed_corpora OUTPUT_DIR SOURCE_DIR [REAL_WORLD_DIR]\n", stderr);
        return 2;
    }
    std::string out = argv[1], source = argv[2], real = argc > 3 ? argv[3] : "";
    ::mkdir(out.c_str(), 0755);
    Corpus nodediff(out, "nodediff_fuzzer"), header(out, "header_crc_fuzzer"), wildmatch(out, "wildmatch_fuzzer"),
        config(out, "config_reader_fuzzer"), unpack(out, "unpack_matcher_fuzzer"), shell(out, "shell_template_fuzzer"),
        shown(out, "show_round_trip_fuzzer"), entries(out, "nodelist_entries_fuzzer");

    // Generated weekly lists and their nodediffs, small enough for many runs a second.
    std::int32_t day = 2452895;
    // A 40-line body from seed 5, followed by the next issue one week later, built from seed 9
    // with 6 changes.
    auto issues = nodelist_maker::nextIssue(
        nodelist_maker::makeNodelist("Seed", day, nodelist_maker::makeBody(5, 40)), "Seed", day + 7, 9, 6);
    // Built with the same arguments as the old list given to nextIssue, so it is the list that the
    // diff applies to.
    std::string first = nodelist_maker::makeNodelist("Seed", day, nodelist_maker::makeBody(5, 40));
    nodediff.add(nodediffInput(1, 255, 262, first, issues.diff));
    nodediff.add(nodediffInput(7, 255, 262, first, issues.diff));
    // A diff made of the list's own first line followed by three short lines, with flags 0.
    nodediff.add(nodediffInput(0, 255, 262, first, first.substr(0, first.find('\n') + 1) + "C3\r\nA1\r\nx\r\n"));
    header.add(first);
    header.add(issues.list);
    header.add(";A Nodelist for Friday, September 19, 2003 -- Day number 262 : 12345\r\n");

    if (!real.empty()) {
        std::ifstream pairs(real + "/tqwnet/pairs.tsv");
        std::string line;
        std::getline(pairs, line);  // the column names
        // Takes at most 12 pairs. Each line gives the diff, base and result names separated by
        // white space, and the result is unused.
        for (unsigned taken = 0; taken < 12 && std::getline(pairs, line); ++taken) {
            std::istringstream fields(line);
            std::string diff, base, result;
            fields >> diff >> base >> result;
            std::string list = readAll(real + "/tqwnet/lists/" + base);
            // The flags cycle through 0 to 3, and both days come from the last three characters of
            // the file names.
            nodediff.add(nodediffInput(taken % 4, dayOf(base), dayOf(diff), list,
                                       readAll(real + "/tqwnet/diffs/" + diff)));
            if (taken < 4) header.add(list);
            // The first byte 0, 2, 4 or 6 selects the nodelist form (bit 0 clear) with zones 0 to
            // 3.
            if (taken < 4) entries.add(std::string(1, char(taken * 2)) + list);
        }
        // Only the first 256 bytes of the archive are kept.
        std::string zip = readAll(real + "/tqwnet/packed/TQWNET.Z05").substr(0, 256);
        // Rule lines, a NUL, then the bytes to match against.
        unpack.add(std::string("\"unzip -o -qq $a -d $p\" 0 504b0304\n\"cd $p && arc x $a\" 0 1a0?") + '\0' + zip);
    }
    // The entry reader's first byte: the form (bit 0: pointlist) and the zone (the rest).
    entries.add(std::string(1, char(1 | 2 << 1)) +
                ";A pointlist\r\nBoss,2:5020/1\r\n,1,P,Loc,Sysop,-Unpublished-,300,IBN:p.example.org:24555\r\n"
                "Pvt,2,Q,Loc,Sysop,-Unpublished-,300,INA:[2001:db8::1],IBN\r\nHost,5030,H\r\n,4,N\r\n"
                "Point,1,R,Loc,Sysop,-Unpublished-,300,ITN:2323,IP:10.0.0.1\r\n\x1A");
    // Zone 0 in nodelist form. The seed above used 1 | 2 << 1, which is pointlist form and zone 2.
    entries.add(std::string(1, char(0)) + "Zone,2,Z\r\n,1,a.example.org,L,S,-,300,IBN,IFC:60000,IVM,IFT\r\n");
    unpack.add(std::string("\"arj e -y $a $p\" 0 60ea\n\"x $a\" -2 ??FF\n\"y $a\" 0x10 41") + '\0' + "\x60\xea rest");
    // Rules with no bytes at all after the NUL.
    unpack.add(std::string("\"no archive here\" 0 504b") + '\0');

    const std::pair<const char*, const char*> matches[] = {{"NODELIST.262", "NODELIST.[0-9]??"},
                                                           {"nodediff.a62", "NODEDIFF.[!0-9]*"},
                                                           {"a*b?c", "\\a\\*b\\?c"},
                                                           {"x]y", "[]]*"},
                                                           {"TQWNET.Z05", "*.[a-z]0?"}};
    // Each seed is the text, a NUL, then the pattern.
    for (const auto& [text, pattern] : matches) wildmatch.add(std::string(text) + '\0' + pattern);

    // The configuration fuzzers share their seeds: a few by hand, and configurations of every
    // kind of statement in orders that matter to the loader.
    std::vector<std::string> configurations = {
        readAll(source + "/examples/demo.meshrc.in"), readAll(source + "/examples/typical.meshrc"),
        "set LOG=/tmp\nlogfiledir [LOG]\nif [OS]==UNIX\nnodelistdir /tmp\nelse\nnodelistdir /cfg\nendif\n"
        "ifdef LOG\ninclude /cfg/include.cfg\nendif\ncommentchar %\nnodelist N % comment\n"
        "diffupdate /tmp/NODEDIFF\nfullupdate /tmp/NODELIST\ndefaultzone 2\nnodelistformat fts5000\n",
        "address 2:5020/1.0@fidonet\nsysop Someone\nloglevels 1-9A-Z\nscreenloglevels 0-9\n"
        "unpack \"unzip $a -d $p\" 0 504b0304\npack zip \"zip -9 -j -q $a $f\"\nannareatag X\nannto All\n"
        "seqoutrun 2w\nlogperm 0644\nfileareacreateperms 644\nversion 1.4\nif not [X]=~a*\nendif\n"};
    // Forty generated configurations, from seeds 1 to 40.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) configurations.push_back(random_configuration::configuration(seed));
    for (const std::string& text : configurations) {
        config.add(text);
        // The configuration and show-round-trip fuzzers receive identical seeds.
        shown.add(text);
    }

    for (const char* bytes : {"\x0c\x0d$a\x10\x11 ", "\x09\x0a\x0c\x0d\x0e x y", "\x0b\x0c\x0d\x0e\x0f\x0c"})
        shell.add(bytes + std::string("it's a \"name\" with $HOME `and` \\ back\\slashes"));
    std::printf("seed corpora written to %s\n", out.c_str());
    return 0;
}
