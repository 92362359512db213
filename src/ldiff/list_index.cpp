#include "src/ldiff/list_index.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "helpers/env.h"
#include "nodelist/piece_reader.h"

ListIndex indexList(int fd, LineHash hash, std::uint64_t seed) {
    ListIndex index;
    std::int64_t size = env().seekFile(fd, 0, SEEK_END);
    if (size < 0 || env().seekFile(fd, 0, SEEK_SET) != 0) {
        index.readFailed = true;
        return index;
    }
    PieceReader reader(fd);
    // Room for lines of 16 bytes on average from the start (nodelist lines are longer): the
    // vector is then not copied as it grows, and room never used takes no memory.
    index.hashes.reserve(static_cast<std::size_t>(size / 16) + 1);
    bool first = true;
    // Whole lines: a piece as long as the largest size is a line of any length.
    while (std::optional<std::string_view> line = reader.readPiece(std::numeric_limits<std::size_t>::max())) {
        bool marked = false;
        if (const void* mark = std::memchr(line->data(), '\x1A', line->size())) {
            *line = line->substr(0, static_cast<std::size_t>(static_cast<const char*>(mark) - line->data()));
            marked = true;
        }
        if (first) index.firstLine = *line;
        first = false;
        if (!line->empty() && line->back() == '\n')
            index.hashes.push_back(hash(*line, seed));
        else
            index.openLastLine = !line->empty();
        if (marked) break;
    }
    index.readFailed = reader.readFailed();
    return index;
}
