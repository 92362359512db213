/*
 * Reads the updater's limits from environment variables, falling back to built-in defaults, and
 * bundles them into the bounds given to unpacker and differ child processes. It also logs how a
 * child ended beyond its exit code, and checks a file from outside against the size limit before
 * it is used.
 */
#include "src/lrenew/inbound_limits.h"

#include <cerrno>
#include <optional>

#include "helpers/inbound_file.h"
#include "helpers/log.h"

namespace {

// The whole number `text` spells, with an optional binary K, M or G; none when it spells none.
std::optional<std::uint64_t> sizeValue(const std::string& text) {
    // The 15-character cap keeps the digit run itself within 64 bits; e.g. "64K" gives 64 << 10 =
    // 65536.
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::uint64_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + unsigned(text[i] - '0');
    if (i == 0) return std::nullopt;
    if (i == text.size()) return value;
    // Only one suffix letter may follow the digits, so "12KB" or "1 K" spells nothing.
    if (i + 1 != text.size()) return std::nullopt;
    switch (text[i]) {
        case 'K': case 'k': return value << 10;
        case 'M': case 'm': return value << 20;
        case 'G': case 'g': return value << 30;
        default: return std::nullopt;
    }
}

unsigned childTimeoutSeconds() {
    std::optional<std::string> text = env().variable("LRENEW_CHILD_TIMEOUT");
    // Suffixes are refused and at most 7 digits are allowed, so the seconds (at most 9999999) fit
    // an unsigned.
    std::optional<std::uint64_t> value = text && text->size() <= 7 && text->find_first_of("KkMmGg") == std::string::npos
                                             ? sizeValue(*text)
                                             : std::nullopt;
    return value ? static_cast<unsigned>(*value) : kDefaultChildTimeoutSeconds;
}

}  // namespace

std::uint64_t sizeLimit() {
    std::optional<std::string> text = env().variable("LRENEW_SIZE_LIMIT");
    std::optional<std::uint64_t> value = text ? sizeValue(*text) : std::nullopt;
    return value ? *value : kDefaultSizeLimit;
}

ChildLimits unpackerLimits() { return {childTimeoutSeconds(), sizeLimit(), kChildOutputLimit}; }

ChildLimits differLimits() { return {childTimeoutSeconds(), 0, kChildOutputLimit}; }

void reportChildEnd(UpdatePass& pass, const std::string& what, const ChildLimits& limits,
                    const ChildEnd& end) {
    // Dropped output is only logged; only a timeout counts as the child's failure.
    if (end.droppedBytes != 0)
        writeLog('6', "%llu more bytes of output dropped", static_cast<unsigned long long>(end.droppedBytes));
    if (end.timedOut) {
        writeLog('A', "%s did not end within %u seconds", what.c_str(), limits.timeoutSeconds);
        pass.fail(what + " did not end within " + std::to_string(limits.timeoutSeconds) + " seconds");
    }
}

bool takeInboundFile(UpdatePass& pass, const std::string& path) {
    InboundFile file = openInboundFile(path, sizeLimit());
    // The descriptor is only needed for the check and is closed at once.
    if (file.fd >= 0) {
        env().closeFile(file.fd);
        return true;
    }
    // A vanished file returns false without being logged or recorded.
    if (file.error == ENOENT) return false;
    writeLog('A', "Not taking %s: %s", path.c_str(), file.refusal.c_str());
    pass.fail(path + " is not taken: " + file.refusal);
    return false;
}
