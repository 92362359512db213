#include "src/ldiff/list_index.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "helpers/env.h"
#include "src/lpatch/piece_reader.h"
#include "src/nodelist/crc16.h"

ListIndex indexList(int fd, LineHash hash, std::uint64_t seed) {
    ListIndex index;
    if (env().seekFile(fd, 0, SEEK_SET) != 0) {
        index.readFailed = true;
        return index;
    }
    std::uint16_t crc;
    crc16_init(crc);
    PieceReader reader(fd);
    bool first = true;
    // Whole lines: a piece as long as the largest size is a line of any length.
    while (std::optional<std::string_view> line = reader.readPiece(std::numeric_limits<std::size_t>::max())) {
        bool marked = false;
        if (const void* mark = std::memchr(line->data(), '\x1A', line->size())) {
            *line = line->substr(0, static_cast<std::size_t>(static_cast<const char*>(mark) - line->data()));
            marked = true;
        }
        if (first) {
            index.firstLine = *line;
            first = false;
        } else {
            crc16_update(crc, line->data(), line->size());
        }
        if (!line->empty() && line->back() == '\n')
            index.hashes.push_back(hash(*line, seed));
        else
            index.openLastLine = !line->empty();
        if (marked) break;
    }
    crc16_finish(crc);
    index.bodyCrc = crc;
    index.readFailed = reader.readFailed();
    return index;
}
