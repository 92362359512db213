#include "src/lrenew/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "helpers/env.h"
#include "helpers/log.h"

std::optional<std::string> create_tempdir(const std::string& nodelistDir) {
    std::string dir = nodelistDir + "lrenew.tmp";
    env().makeDirectory(dir, 0700);  // an existing directory from an earlier run is reused
    writeLog('P', "Use temp dir: '%s'", dir.c_str());
    std::string flag = dir + "/lrenew.flg";
    int fd = env().openFile(flag, OpenMode::CreateTruncate);
    if (fd < 0) {
        int error = errno;
        std::fprintf(stderr, "%s\n", flag.c_str());
        writeLog('A', "Cannot create/access temporary directory (%s): %s", dir.c_str(),
                 std::strerror(error));
        return std::nullopt;
    }
    env().closeFile(fd);
    env().removeFile(flag);
    return dir + "/";
}

bool remove_tempdir(std::string path) {
    std::optional<std::vector<std::string>> entries = env().listDirectory(path);
    if (!entries) {
        writeLog('A', "Cannot read temporary directory (%s): %s", path.c_str(), std::strerror(errno));
        return false;
    }
    for (const std::string& entry : *entries) {
        std::string file = path + entry;
        if (env().removeFile(file))
            writeLog('N', "File '%s' removed", file.c_str());
        else
            writeLog('A', "Cannot delete file '%s': %s", file.c_str(), std::strerror(errno));
    }
    path.pop_back();
    if (!env().removeDirectory(path)) {
        writeLog('A', "Cannot remove temporary directory '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}
