/*
 * Reads the three LRENEW_* variables again on every call, through readSetting and readNumber, so
 * each getter and refusedSetting see the environment as it is then. A variable that is absent, or
 * whose value is refused, has no value, and its getter gives the default; refusedSetting is where
 * a refused value is reported.
 */
#include "src/lrenew/run_settings.h"

#include "helpers/env.h"

namespace {

// A setting read from its variable: absent, a value, or the reason it cannot be used.
struct Setting {
    std::optional<std::uint64_t> value;
    std::string problem;
};

// The whole number `text` spells, with an optional binary K, M or G when `multiples`; a problem
// when it spells none or does not fit in `most`.
Setting readNumber(const std::string& text, bool multiples, std::uint64_t most) {
    // An empty problem with no value stands for an absent variable; a problem without a value
    // stands for a refused one.
    Setting setting;
    std::uint64_t value = 0;
    std::size_t i = 0;
    bool fits = true;
    // Digits after an overflow are still read, so that text which is not a number is reported as
    // such and not as too large.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        unsigned digit = unsigned(text[i] - '0');
        // Keeps value * 10 + digit within UINT64_MAX: for example, 1844674407370955161 followed by
        // 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) fits = false;
        else value = value * 10 + digit;
    }
    unsigned shift = 0;
    // A multiple is taken only as the last character: "4K" gives shift 10, while "4KB" stops here
    // and is refused below.
    if (i + 1 == text.size() && multiples) {
        switch (text[i]) {
            case 'K': case 'k': shift = 10; ++i; break;
            case 'M': case 'm': shift = 20; ++i; break;
            case 'G': case 'g': shift = 30; ++i; break;
            default: break;
        }
    }
    // i == 1 with a shift means the text was a multiple letter alone, such as "K", with no digits.
    if (text.empty() || i != text.size() || (shift && i == 1)) {
        setting.problem = multiples ? "is not a whole number of bytes (with K, M or G)" : "is not a whole number of seconds";
        return setting;
    }
    // Checked before the shift: "16G" gives 16 << 30 = 17179869184, and any value over UINT64_MAX
    // >> 30 would lose its high bits.
    if (shift && value > (UINT64_MAX >> shift)) fits = false;
    value <<= shift;
    if (!fits || value > most) {
        setting.problem = "does not fit (at most " + std::to_string(most) + (multiples ? " bytes)" : " seconds)");
        return setting;
    }
    setting.value = value;
    return setting;
}

Setting readSetting(const char* name, bool multiples, std::uint64_t most) {
    std::optional<std::string> text = env().variable(name);
    if (!text) return {};
    Setting setting = readNumber(*text, multiples, most);
    if (!setting.problem.empty())
        setting.problem = std::string(name) + "='" + *text + "' " + setting.problem;
    return setting;
}

Setting lockWait() { return readSetting("LRENEW_LOCK_WAIT", false, kMostSeconds); }
Setting childTimeout() { return readSetting("LRENEW_CHILD_TIMEOUT", false, kMostSeconds); }
Setting sizeSetting() { return readSetting("LRENEW_SIZE_LIMIT", true, UINT64_MAX); }

}  // namespace

std::optional<std::string> refusedSetting() {
    // The variables are checked in this order: lock wait, child timeout, size limit. Only the
    // first problem is given.
    for (const Setting& setting : {lockWait(), childTimeout(), sizeSetting()})
        if (!setting.problem.empty()) return setting.problem;
    return std::nullopt;
}

unsigned lockWaitSeconds() {
    // The cast keeps the value, because readSetting allowed at most kMostSeconds.
    return static_cast<unsigned>(lockWait().value.value_or(kDefaultLockWaitSeconds));
}

unsigned childTimeoutSeconds() {
    return static_cast<unsigned>(childTimeout().value.value_or(kDefaultChildTimeoutSeconds));
}

std::uint64_t sizeLimit() { return sizeSetting().value.value_or(kDefaultSizeLimit); }
