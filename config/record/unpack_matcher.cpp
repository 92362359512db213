#include "config/record/unpack_matcher.h"

#include <unistd.h>

#include <cerrno>

#include "helpers/env.h"

namespace {

// Reads the signature's bytes at the present position; bytes past the end read as 0xFF.
// Every byte is read, also after a difference has been found.
bool signatureMatches(int fd, const UnpackDef& def) {
    bool same = true;
    for (std::size_t j = 0; j < def.codeSize(); ++j) {
        unsigned char byte = 0;
        if (env().readFile(fd, &byte, 1) != 1) byte = 0xFF;
        if ((byte & def.mask[j]) != def.matchCode[j]) same = false;
    }
    return same;
}

}  // namespace

UnpackMatch matchUnpackDef(int fd, const std::vector<UnpackDef>& unpacks) {
    UnpackMatch result;
    for (const UnpackDef& def : unpacks) {
        std::int64_t where = def.offset >= 0 ? env().seekFile(fd, def.offset, SEEK_SET)
                                             : env().seekFile(fd, def.offset, SEEK_END);
        if (where < 0) {
            result.seekFailed = true;
            result.seekErrno = errno;
            return result;
        }
        if (signatureMatches(fd, def)) {
            result.def = &def;
            return result;
        }
    }
    return result;
}
