#pragma once
// Random configurations for the configuration fuzzers' seeds and for the tests that hold a
// property over many configurations: statements of every kind of the keyword table with values
// the loader takes, links, areas with options and subscriptions, default blocks, routes, carbon
// rules, nodelists and announcements, in orders that matter to the loader (link settings after
// the areas that read them, own addresses after the links that would take them), with variables,
// conditions, a changed comment character and an included file. Most of them load. They are made
// for the files the fuzzers keep in memory: directories "/", "/cfg" and "/tmp", the configuration
// /cfg/meshrc and the file /cfg/include.cfg (kIncludedConfiguration).

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "config/dispatch/keyword_table.h"

namespace random_configuration {

/// What /cfg/include.cfg holds for the fuzzers and the tests.
inline const char* const kIncludedConfiguration = "nodelist INCLUDED\nset INCLUDED=yes\n";

/// Makes one configuration from a seed; the same seed makes the same text.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    std::string configuration() {
        text_.clear();
        variables();
        if (chance(30)) line("commentchar ;");
        bool addressesFirst = chance(70);
        if (addressesFirst) addresses();
        settings(Scope::Global, 4 + pick(10));
        archivers();
        links();
        if (!addressesFirst) addresses();
        if (chance(25)) line("publicgroup A,B");
        areas();
        // Settings of the last link after the areas that read it.
        if (!links_.empty() && chance(40)) settings(Scope::Link, 1 + pick(3));
        fileAreas();
        routing();
        nodelists();
        announcements();
        if (chance(30)) settings(Scope::Global, 2 + pick(4));
        // The loader wants the links' auto-create files read.
        if (!included_ && text_.find("createfile ") != std::string::npos) include();
        return text_;
    }

private:
    bool chance(int percent) { return int(random_() % 100) < percent; }
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : random_() % n; }
    template <typename T>
    const T& oneOf(const std::vector<T>& items) { return items[pick(items.size())]; }

    void line(const std::string& text) {
        // Now and then a condition around it that holds, or one that does not with an else.
        if (chance(5)) text_ += "if [OS]==UNIX\n" + text + "\nendif\n";
        else if (chance(3)) text_ += "ifdef NO_SUCH\nfrobnicate\nelse\n" + text + "\nendif\n";
        else text_ += text + "\n";
    }

    void variables() {
        if (chance(50)) text_ += "set V=value with blanks\n";
        if (chance(30)) text_ += "set SP=\"ends in a blank \"\n";
        text_ += "set NUM=5\n";
    }

    std::string address(int net, int node) {
        return "2:" + std::to_string(net) + "/" + std::to_string(node);
    }

    void addresses() {
        for (std::size_t i = 0, n = pick(3); i < n; ++i) {
            addresses_.push_back(address(5020, 100 + int(i)) + (chance(40) ? ".1" : ""));
            line("address " + addresses_.back());
        }
    }

    // Values the loader takes for a statement of `entry`'s kind (none for a statement with
    // rules of its own).
    std::vector<std::string> samples(const KeywordEntry& entry) {
        std::vector<std::string> words;
        if (entry.valueForm) {
            std::string form = entry.valueForm;
            std::size_t start = form.find_first_not_of('['), end = form.find_last_not_of(']');
            form = start == std::string::npos ? "" : form.substr(start, end - start + 1);
            for (std::size_t bar; (bar = form.find('|')) != std::string::npos; form.erase(0, bar + 1))
                words.push_back(form.substr(0, bar));
            words.push_back(form);
        }
        switch (entry.kind) {
            case ValueKind::Boolean: return {"", "on", "off", "yes", "0"};
            case ValueKind::Decimal: return {"17", "-2", "0", "1[NUM]"};
            case ValueKind::Count: return {"5", "0"};
            case ValueKind::Octal: return {"0644", "17"};
            case ValueKind::Mode: return {"755", "0"};
            case ValueKind::Version: return {"3", "1.9"};
            case ValueKind::Duration: return {"2w", "90"};
            case ValueKind::LogLevels: return {"1-5A", "z-a", "---"};
            case ValueKind::GroupList: return {"A,B C", "FIDO", ","};
            case ValueKind::AttributeFlags: return {"pvt loc cfm", "", "k/s,NPD"};
            case ValueKind::Address: return {"2:5020/1.7", "1:2/3"};
            case ValueKind::String:
                return {"Some text", "\"quoted\"", "[V] and [[]x]", "a  b", "[SP]", "x#y", "[SP][SP]", "a # b"};
            case ValueKind::QuotedString: return {"\"a b\"", "x", "\" pad \"", "[V]"};
            case ValueKind::Path:
            case ValueKind::BoxPath: return {"/tmp", "/cfg/"};
            case ValueKind::PassthroughPath:
            case ValueKind::MsgBasePath: return {"/tmp", "passthrough"};
            case ValueKind::PathList: return {"/tmp"};
            case ValueKind::File: return {"/cfg/include.cfg", "\"/cfg/include.cfg\""};
            case ValueKind::SeenByList: return {"5020/1 463/2"};
            case ValueKind::Enumeration: return words;
            default: return {};
        }
    }

    // `count` settings of statements of `scope` that set one value.
    void settings(Scope scope, std::size_t count) {
        std::vector<const KeywordEntry*> rows;
        for (const KeywordEntry& entry : keywordTable())
            if (entry.scope == scope && entry.handler.view) rows.push_back(&entry);
        for (std::size_t i = 0; i < count && !rows.empty(); ++i) {
            const KeywordEntry& entry = *oneOf(rows);
            std::string name = entry.name;
            // Paths and one-time statements are refused the second time; others may repeat.
            bool once = entry.kind == ValueKind::Path || entry.kind == ValueKind::BoxPath ||
                        entry.kind == ValueKind::PassthroughPath || entry.kind == ValueKind::MsgBasePath ||
                        entry.kind == ValueKind::File || name == "linkwithimportlog" ||
                        name == "kludgeareanetmail";
            std::string key = name + (scope == Scope::Link ? "@" + std::to_string(links_.size()) : "");
            if (once && !stated_.insert(key).second) continue;
            std::vector<std::string> values = samples(entry);
            if (values.empty()) continue;
            const std::string& value = oneOf(values);
            line(value.empty() ? name : name + " " + value);
        }
    }

    void archivers() {
        if (chance(60)) line("pack zip zip -9 $a $f");
        if (chance(50)) line("unpack \"unzip -o $a -d $p\" 0 504b0304");
        if (chance(20)) line("unpack \"arc x $a\" -2 1a0?");
    }

    void links() {
        if (chance(30)) {
            line("linkdefaults");
            settings(Scope::Link, 1 + pick(3));
            if (chance(70)) line("linkdefaults end");
        }
        for (std::size_t i = 0, n = pick(5); i < n; ++i) {
            line("link Link " + std::to_string(i) + (chance(20) ? " [V]" : ""));
            links_.push_back(address(5000 + int(i % 2), 1 + int(i)));
            line("aka " + links_.back());
            if (chance(50)) line("password pw" + std::to_string(i) + (chance(30) ? "-twelve-chars" : ""));
            if (chance(20)) line("pktpwd packet");
            if (!addresses_.empty() && chance(30)) line("ouraka " + oneOf(addresses_));
            if (chance(20) && text_.find("pack zip") != std::string::npos) line("packer zip");
            if (chance(15)) line("handle Handle " + std::to_string(i));
            if (chance(10) && stated_.insert("autoareacreatefile@" + std::to_string(links_.size())).second)
                line("autoareacreatefile /cfg/include.cfg");
            settings(Scope::Link, pick(5));
            if (i == 1 && chance(20)) line("linkdefaults destroy");
        }
        if (chance(10) || text_.find("createfile ") != std::string::npos) include();
    }

    void include() {
        included_ = true;
        text_ += "include /cfg/include.cfg\n";
    }

    // Some of the links, each once on an area line (`taken` holds the ones on it already), and
    // at the `end` of the line now and then a mask over all of them.
    std::string linkWords(std::set<std::string>& taken, bool end) {
        std::string words;
        for (const std::string& link : links_) {
            if (!chance(50) || !taken.insert(link).second) continue;
            words += " " + link;
            static const std::vector<std::string> kOptions = {"", "", " -r", " -w", " -mn", " -def"};
            words += oneOf(kOptions);
        }
        if (end && !links_.empty() && chance(10)) words += " 2:50*/*";
        return words;
    }

    std::string areaOptions(bool passthrough = false) {
        static const std::vector<std::string> kOptions = {
            " -b squish", " -b jam", " -g A", " -g B", " -d \"An area\"", " -d Single", " -p 5",
            " -$m 100", " -lr 3", " -lw 2", " -mandatory", " -manual", " -nopause", " -h",
            " -dupecheck move", " -dupehistory 9", " -sbadd(5020/1)", " -ccoff", " -fperm 644",
            " -kill", " -tinysb", " -keepsb"};
        std::string options;
        for (std::size_t i = 0, n = pick(4); i < n; ++i) {
            const std::string& option = oneOf(kOptions);
            if (!(passthrough && option.starts_with(" -b"))) options += option;
        }
        if (!addresses_.empty() && chance(20)) options += " -a " + oneOf(addresses_);
        return options;
    }

    void areas() {
        bool defaultsLink = false;
        if (chance(25)) {
            defaultsLink = !links_.empty();
            line("echoareadefaults -g A" + areaOptions() + (defaultsLink ? " " + links_[0] : ""));
        }
        for (std::size_t i = 0, n = pick(6); i < n; ++i) {
            std::string name = "AREA." + std::to_string(i);
            areas_.push_back(name);
            bool passthrough = chance(20);
            std::string place = passthrough ? " passthrough" : " /tmp/" + name;
            std::set<std::string> taken;
            if (defaultsLink) taken.insert(links_[0]);
            // Options before the links, between them or after them: the rights depend on it.
            if (chance(50)) {
                line("echoarea " + name + place + areaOptions(passthrough) + linkWords(taken, true));
            } else {
                std::string first = linkWords(taken, false);
                line("echoarea " + name + place + first + areaOptions(passthrough) + linkWords(taken, true));
            }
            if (chance(15)) {
                line("echoareadefaults off");
                defaultsLink = false;
            }
        }
        if (chance(30)) line("localarea LOCAL.SYSOP /tmp/local" + areaOptions());
        if (chance(30)) line("netmailarea NETMAIL /tmp/netmail -b squish");
        if (chance(40)) {
            line("badarea BAD /tmp/bad");
            areas_.push_back("BAD");
        }
        if (chance(20)) line("dupearea DUPES /tmp/dupes");
        if (chance(25)) line("readonly 2:50*/* AREA.*");
        if (chance(20)) line("writeonly * !AREA.1");
    }

    void fileAreas() {
        bool defaultsLink = false;
        if (chance(20)) {
            defaultsLink = !links_.empty();
            line("fileareadefaults -g A" + std::string(defaultsLink ? " " + links_[0] : ""));
        }
        for (std::size_t i = 0, n = pick(3); i < n; ++i) {
            std::string words;
            for (const std::string& link : links_)
                if (chance(40) && !(defaultsLink && link == links_[0])) words += " " + link + (chance(30) ? " -r" : "");
            line("filearea FILES." + std::to_string(i) + (chance(20) ? " passthrough" : " /tmp/f" + std::to_string(i)) +
                 (chance(30) ? " -lr 2 -d \"Files\"" : "") + words);
        }
        if (chance(15)) line("bbsarea BBS /tmp -d \"Doors\"");
    }

    void routing() {
        if (!links_.empty() && chance(40))
            line("route crash " + oneOf(links_) + " 2:50*/* 1:*" + (chance(30) ? " hold" : ""));
        if (chance(20)) line("routefile hub 3:*");
        if (chance(20)) line("remap Some One,2:5020/9,2:5020/10");
        if (areas_.empty() || !chance(40)) return;
        line("carbonto Sysop");
        if (chance(40)) line("carbonrule " + std::string(chance(50) ? "OR" : "NOT"));
        if (chance(50)) line("carbonsubj urgent");
        if (chance(30)) line("carbonreason Marked");
        line(chance(70) ? "carboncopy " + oneOf(areas_) : "carbondelete");
    }

    void nodelists() {
        for (std::size_t i = 0, n = pick(3); i < n; ++i) {
            line("nodelist LIST" + std::to_string(i));
            settings(Scope::Nodelist, pick(3));
            if (chance(40)) line("defaultzone " + std::to_string(1 + pick(4)));
            if (chance(30)) line("nodelistformat points24");
        }
    }

    void announcements() {
        if (!chance(25)) return;
        line("annareatag ANNOUNCE");
        settings(Scope::Announcement, 1 + pick(3));
        if (!links_.empty() && chance(50)) line("anninclude A,B");
    }

    std::mt19937 random_;
    std::string text_;
    std::vector<std::string> addresses_, links_, areas_;
    std::set<std::string> stated_;
    bool included_ = false;
};

/// The configuration that `seed` makes.
inline std::string configuration(std::uint32_t seed) { return Generator(seed).configuration(); }

}  // namespace random_configuration
