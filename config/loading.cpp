#include "config/loading.h"

#include <cstdio>
#include <cstring>

#include "config/completion.h"
#include "config/dispatch/statement_loop.h"
#include "config/dispatch/statement_observer.h"
#include "config/reading/config_files.h"
#include "config/reading/config_reader.h"
#include "helpers/env.h"
#include "helpers/process_end.h"

std::string builtinConfigDir() {
    std::string dir = LKIT_CONFIG_DIR;
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir;
}

namespace {

// Part of the output format, "more then" included: keep it as it is.
constexpr char kIncludedTwiceMessage[] = "File %s is included in config more then one time!\n";

bool canOpen(const std::string& name, std::string* reason = nullptr) {
    int fd = openConfigFile(name, reason);
    if (fd < 0) return false;
    env().closeFile(fd);
    return true;
}

bool wasRead(const std::vector<std::string>& filesRead, const std::string& name) {
    for (const std::string& read : filesRead)
        if (sameConfigFile(read, name) == 0) return true;
    return false;
}

}  // namespace

std::optional<std::string> locateConfigFile(const char* variable, const char* defaultName) {
    std::string reason;
    if (std::optional<std::string> named = env().variable(variable); named && canOpen(*named, &reason))
        return named;
    else if (named && !named->empty())  // a mistyped name must not silently load another file
        std::fprintf(stderr, "%s names %s: %s; looking for \"%s\" instead\n", variable, named->c_str(),
                     reason.c_str(), defaultName);

    std::string candidate = builtinConfigDir() + defaultName;
    if (canOpen(candidate)) return candidate;

    // A file of the default name beside the one MESHRC names.
    if (std::optional<std::string> meshrc = env().variable("MESHRC")) {
        std::size_t slash = meshrc->rfind('/');
        if (slash != std::string::npos) {
            std::string sibling = meshrc->substr(0, slash + 1) + defaultName;
            if (canOpen(sibling)) return sibling;
        }
    }
    return std::nullopt;
}

int checkIncludedFiles(const ConfigRecord& config, const std::vector<std::string>& filesRead) {
    // Every link's auto-create file of one kind, then of the other, must have been read.
    for (auto [field, label] : {std::pair{&LinkRecord::autoAreaCreateFile, "AutoAreaCreateFile"},
                                std::pair{&LinkRecord::autoFileCreateFile, "AutoFileCreateFile"}}) {
        for (const LinkRecord& link : config.links) {
            const std::optional<std::string>& name = link.*field;
            if (name && !wasRead(filesRead, *name)) {
                std::printf("%s %s has never been included in config!\n", label, name->c_str());
                std::fflush(stdout);
                return kConfigErrorStatus;
            }
        }
    }
    for (std::size_t i = 0; i < filesRead.size(); ++i) {
        for (std::size_t j = i + 1; j < filesRead.size(); ++j) {
            if (sameConfigFile(filesRead[i], filesRead[j]) == 0) {
                std::printf(kIncludedTwiceMessage, filesRead[i].c_str());
                std::fflush(stdout);
                return kConfigErrorStatus;
            }
        }
    }
    return 0;
}

ConfigLoadResult loadConfigWithStatus(const std::optional<std::string>& path,
                                      StatementObserver* observer) {
    std::optional<std::string> file = path;
    if (!file) {
        file = locateConfigFile("MESHRC", "config");
        if (!file) {
            std::fputs("Could not find Config-file\n", stdout);
            std::fflush(stdout);
            return {nullptr, kNoConfigStatus};
        }
    }
    ConfigReader reader;
    if (reader.open(*file) != 0) return {};

    auto config = std::make_unique<ConfigRecord>();
    initConfigRecord(*config);
    // A hub has tens of thousands of echo areas and thousands of links: growing their lists by
    // doubling would hold the old and the new list at once, each of them a large part of the
    // record.
    constexpr std::string_view kCounted[] = {"echoarea", "link"};
    const std::vector<std::size_t> counts = reader.countStatements(kCounted);
    config->echoAreas.reserve(counts[0]);
    config->links.reserve(counts[1]);
    env().adviseLargePages(config->echoAreas.data(),
                           config->echoAreas.capacity() * sizeof(AreaRecord));
    reader.observe(observer);
    int status = readConfigLines(reader, *config, observer);
    if (status == 0) status = checkIncludedFiles(*config, reader.filesRead());
    reader.close();
    if (status == 0 && resolveCarbonAreas(*config) != 0) status = refuseConfig();
    if (status == 0 && !applyLoadDefaults(*config)) status = refuseConfig();
    if (status != 0) return {nullptr, status};
    applyReadWriteOnly(*config);
    resolveRouteTargets(*config);
    cutPacketPasswords(*config);
    return {std::move(config), 0, *file};
}

std::unique_ptr<ConfigRecord> loadConfig(const std::optional<std::string>& path) {
    // The one place where a configuration that cannot be used ends the program.
    ConfigLoadResult result = loadConfigWithStatus(path);
    if (result.exitStatus != 0) endProcess(result.exitStatus);
    return std::move(result.config);
}

