/*
 * Loads a configuration and writes its record as JSON with secrets shown; for show it also
 * captures the shown text and show's status, so a caller can load that text again and compare the
 * two JSON documents.
 */
#include "tests/support/show_round_trip.h"

#include <cstdio>
#include <cstdlib>

#include "config/loading.h"
#include "src/meshconfig/record_json.h"
#include "src/meshconfig/statement_log.h"

namespace testing_support {

namespace {

// What `write` writes to a stream, as text.
template <typename Write>
std::string written(Write write) {
    char* text = nullptr;
    std::size_t size = 0;
    // open_memstream fills text and size in only once the stream is flushed or closed, and the
    // buffer belongs to the caller, so the string is built after fclose and the buffer is then
    // freed.
    std::FILE* stream = open_memstream(&text, &size);
    write(stream);
    std::fclose(stream);
    std::string result(text, size);
    std::free(text);
    return result;
}

}  // namespace

std::optional<ShownConfiguration> showConfiguration(const std::string& path, ShowOptions options) {
    StatementLog log;
    ConfigLoadResult loaded = loadConfigWithStatus(path, &log);
    if (!loaded.config) return std::nullopt;
    ShownConfiguration shown;
    shown.json = written([&](std::FILE* out) { writeRecordJson(*loaded.config, out, Secrets::Shown); });
    shown.shown = written([&](std::FILE* out) {
        // The status is stored from inside the lambda because written hands back only the text.
        shown.status = writeShownConfiguration(log, *loaded.config, path, options, out);
    });
    return shown;
}

std::optional<std::string> recordJsonOf(const std::string& path) {
    ConfigLoadResult loaded = loadConfigWithStatus(path);
    if (!loaded.config) return std::nullopt;
    return written([&](std::FILE* out) { writeRecordJson(*loaded.config, out, Secrets::Shown); });
}

}  // namespace testing_support
