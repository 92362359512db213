#pragma once
// Generates nodelists with valid header CRCs and the nodediffs between consecutive weeks, for the
// tests, the demo and the benchmark. Header-only so that every user builds it with its own target.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "nodelist/crc16.h"
#include "nodelist/day_numbers.h"

namespace nodelist_maker {

/// A small deterministic generator (xorshift), so that generated data is the same every run.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    /// The next value in [0, bound).
    std::uint32_t below(std::uint32_t bound) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ % bound;
    }

private:
    std::uint32_t state_;
};

/// The CRC a header must carry for `body` (every byte after the header line).
inline std::uint16_t bodyCrc(const std::string& body) {
    std::uint16_t crc;
    crc16_init(crc);
    crc16_update(crc, body.data(), body.size());
    crc16_finish(crc);
    return crc;
}

/// The issued header line (CR LF included) of a list of day count `daycount` titled `title`.
inline std::string headerLine(const std::string& title, std::int32_t daycount, std::uint16_t crc) {
    static const char* const weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
    int doy = 0;
    CalendarDate date = daycount_to_date(daycount, &doy);
    char line[256];
    std::snprintf(line, sizeof line, ";A %s Nodelist for %s, %s %d, %d -- Day number %03d : %05u\r\n",
                  title.c_str(), weekdays[(daycount + 1) % 7], months[date.month - 1], date.day,
                  date.year, doy, unsigned(crc));
    return line;
}

/// One generated body line (CR LF included) for node number `n`.
inline std::string bodyLine(Random& random, std::uint32_t n) {
    static const char* const kinds[] = {"", "", "", "Hub", "Pvt", "Down"};
    char line[160];
    std::snprintf(line, sizeof line, "%s,%u,Node_%u_%u,Town_%u,Sysop_%u,1-555-%03u-%04u,33600,CM,IBN,ITN\r\n",
                  kinds[random.below(6)], n, n, random.below(100000), random.below(5000),
                  random.below(90000), random.below(1000), random.below(10000));
    return line;
}

/// `lines` generated body lines.
inline std::vector<std::string> makeBody(std::uint32_t seed, std::size_t lines) {
    Random random(seed);
    std::vector<std::string> body;
    body.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i) body.push_back(bodyLine(random, std::uint32_t(i + 1)));
    return body;
}

/// The whole list: header with the body's CRC, the body, the end-of-file mark.
inline std::string makeNodelist(const std::string& title, std::int32_t daycount,
                                const std::vector<std::string>& body) {
    std::string text;
    for (const std::string& line : body) text += line;
    return headerLine(title, daycount, bodyCrc(text)) + text + "\x1A";
}

/// The body lines of list text `list` (after the header, up to the end-of-file mark).
inline std::vector<std::string> bodyOf(const std::string& list) {
    std::vector<std::string> body;
    std::size_t end = list.find('\x1A');
    if (end == std::string::npos) end = list.size();
    std::size_t pos = list.find('\n');
    pos = pos == std::string::npos ? end : pos + 1;
    while (pos < end) {
        std::size_t next = list.find('\n', pos);
        next = (next == std::string::npos || next >= end) ? end : next + 1;
        body.push_back(list.substr(pos, next - pos));
        pos = next;
    }
    return body;
}

/// The first line of `text` (LF included).
inline std::string firstLine(const std::string& text) {
    std::size_t lf = text.find('\n');
    return lf == std::string::npos ? text : text.substr(0, lf + 1);
}

/// A following issue of a list and the nodediff that turns the old list into it.
struct Issue {
    std::string list;
    std::string diff;
};

/// Makes the issue of day count `daycount` from list text `oldList`: about `changes` body lines
/// are replaced, deleted or inserted; the nodediff starts with the old list's first line.
inline Issue nextIssue(const std::string& oldList, const std::string& title, std::int32_t daycount,
                       std::uint32_t seed, std::size_t changes) {
    std::vector<std::string> oldBody = bodyOf(oldList);
    Random random(seed);
    std::uint32_t every = std::uint32_t(oldBody.size() / (changes ? changes : 1)) + 1;

    // The edit as a sequence of commands; runs of one letter are merged.
    struct Run {
        char letter;
        std::size_t count;
        std::string added;
    };
    std::vector<Run> runs;
    auto push = [&runs](char letter, const std::string& added) {
        if (runs.empty() || runs.back().letter != letter) runs.push_back({letter, 0, std::string()});
        runs.back().count++;
        runs.back().added += added;
    };
    std::vector<std::string> newBody;
    newBody.reserve(oldBody.size() + changes);
    std::uint32_t nextNumber = std::uint32_t(oldBody.size() + 100000);
    for (const std::string& line : oldBody) {
        std::uint32_t roll = random.below(every * 4);
        if (roll == 0) {  // replaced
            std::string changed = bodyLine(random, nextNumber++);
            push('D', std::string());
            push('A', changed);
            newBody.push_back(changed);
        } else if (roll == 1) {  // deleted
            push('D', std::string());
        } else if (roll == 2 || roll == 3) {  // a line inserted before it
            std::string added = bodyLine(random, nextNumber++);
            push('A', added);
            push('C', std::string());
            newBody.push_back(added);
            newBody.push_back(line);
        } else {
            push('C', std::string());
            newBody.push_back(line);
        }
    }
    Issue issue;
    issue.list = makeNodelist(title, daycount, newBody);
    issue.diff = firstLine(oldList) + "D1\r\nA1\r\n" + firstLine(issue.list);
    for (const Run& run : runs) issue.diff += run.letter + std::to_string(run.count) + "\r\n" + run.added;
    issue.diff += "\x1A";
    return issue;
}

}  // namespace nodelist_maker
