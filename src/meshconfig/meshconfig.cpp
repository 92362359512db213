/*
 * Parses the arguments, answers commands that need no configuration, and validates `get` keywords
 * before loading. It then loads the configuration, keeping the statement log only for commands
 * that read it. It dispatches the command and turns a failed write of stdout into status 74.
 */
#include "src/meshconfig/meshconfig.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/loading.h"
#include "src/meshconfig/config_summary.h"
#include "src/meshconfig/keyword_queries.h"
#include "src/meshconfig/lookup_commands.h"
#include "src/meshconfig/meshconfig_options.h"
#include "src/meshconfig/record_json.h"
#include "src/meshconfig/show_command.h"
#include "src/meshconfig/statement_log.h"

namespace {

// Exit statuses beside the loader's 69 and 78 (sysexits).
constexpr int kCannotOpenStatus = 66;   // EX_NOINPUT: the file is there but cannot be read
constexpr int kOutputErrorStatus = 74;  // EX_IOERR: the output could not be written

// The command after a good load.
int runCommand(const MeshconfigOptions& options, const ConfigLoadResult& loaded,
               const StatementLog& log) {
    // `run` calls this only after a load that produced a configuration.
    const ConfigRecord& config = *loaded.config;
    const Secrets secrets = options.showSecrets ? Secrets::Shown : Secrets::Hidden;
    switch (options.command) {
        case MeshconfigCommand::Check: writeConfigSummary(config, loaded.path, stdout); return 0;
        case MeshconfigCommand::Show:
            return writeShownConfiguration(log, config, loaded.path,
                                           {options.onlyChanges, options.origin, options.showSecrets}, stdout);
        case MeshconfigCommand::Get: return writeSettingValues(config, log, options.arguments, secrets, stdout);
        case MeshconfigCommand::Json: writeRecordJson(config, stdout, secrets); return 0;
        case MeshconfigCommand::Link:
            // The parser is relied on to give `link` and `area` one argument.
            return writeLinkLookup(config, log, options.arguments[0], {options.json, secrets}, stdout);
        case MeshconfigCommand::Area:
            return writeAreaLookup(config, log, options.arguments[0], {options.json, secrets}, stdout);
        // Help, Version, Invalid and Describe return from `run` before loading, so they never
        // reach this point.
        default: return 0;
    }
}

// Whether the command needs the statements as they were read.
bool needsStatements(const MeshconfigOptions& options) {
    // Keeping the statements is needed only by the writers that read the log: `show`, the word
    // forms of `link` and `area`, and `get` for keywords that are answered from statements.
    switch (options.command) {
        case MeshconfigCommand::Show: return true;
        case MeshconfigCommand::Link:
        case MeshconfigCommand::Area: return !options.json;
        case MeshconfigCommand::Get:
            for (const std::string& keyword : options.arguments)
                if (getNeedsStatements(keyword)) return true;
            return false;
        default: return false;
    }
}

int usageError(const std::string& problem) {
    std::fprintf(stderr, "meshconfig: %s\nTry 'meshconfig --help'.\n", problem.c_str());
    return kUsageStatus;
}

// Keywords are checked before the load, so writeSettingValues can dereference their table entries
// and a bad keyword costs no load.
int run(const MeshconfigOptions& options) {
    switch (options.command) {
        case MeshconfigCommand::Help: printMeshconfigUsage(); return 0;
        case MeshconfigCommand::Version:
            std::printf("%s - shows the mail suite's configuration\n", meshconfigBanner());
            return 0;
        case MeshconfigCommand::Invalid: return usageError(options.problem);
        case MeshconfigCommand::Describe: return writeStatementDescriptions(options.arguments, stdout);
        case MeshconfigCommand::Get:
            for (const std::string& keyword : options.arguments)
                if (std::string problem = getProblem(keyword); !problem.empty()) return usageError(problem);
            break;
        default: break;
    }
    StatementLog log;
    // A null log tells the loader not to keep the statements.
    ConfigLoadResult loaded = loadConfigWithStatus(options.configFile, needsStatements(options) ? &log : nullptr);
    if (loaded.exitStatus != 0) return loaded.exitStatus;  // 69 or 78, the messages written
    if (!loaded.config) return kCannotOpenStatus;            // the reader's message written
    return runCommand(options, loaded, log);
}

}  // namespace

int meshconfigMain(int argc, char** argv) {
    // Buffered output is flushed here, so a write error surfaces even when the command itself
    // succeeded. It then replaces the command's status with 74.
    int status = run(parseMeshconfigArguments(argc, argv));
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "meshconfig: cannot write the output: %s\n", std::strerror(errno));
        return kOutputErrorStatus;
    }
    return status;
}
