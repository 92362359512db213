#pragma once
// The updater's command line: no argument for a run, or one of --check, --help, --version.

/// What the command line asks the updater to do.
enum class LrenewMode {
    Run,      ///< no argument: one update pass
    Check,    ///< --check: show what a run would work on, change nothing
    Help,     ///< --help: the usage text on standard output
    Version,  ///< --version: the version banner on standard output
    Invalid,  ///< anything else: the usage text on standard error, nothing touched
};

/// The mode `argv` asks for.
LrenewMode parseLrenewArguments(int argc, char** argv);

/// The version banner as the log's first line shows it.
const char* lrenewBanner();

/// Writes the usage text, which also says what the exit codes mean, to standard error when
/// `toStandardError`, else to standard output.
void printLrenewUsage(bool toStandardError);
