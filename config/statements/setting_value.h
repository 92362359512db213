#pragma once
// A setting as a configuration record holds it, seen again by a program that shows the record:
// its value typed (for a document such as JSON), and the value a statement gives to set it so.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The value of one setting (the field or fields one statement fills).
struct SettingValue {
    enum class Type : std::uint8_t {
        Absent,   ///< nothing configured
        Boolean,  ///< `number` is 0 or 1
        Number,   ///< `number`
        Text,     ///< `text` (an enumeration: the word of its code)
        List,     ///< `list`
    };
    Type type = Type::Absent;
    std::int64_t number = 0;
    std::string text;
    std::vector<std::string> list;
    /// Whether a statement can set the field(s) to exactly this value (one that adds to its
    /// field: from the field's initial value), and the value it takes then: `statementValue`,
    /// or none for the keyword alone.
    bool writable = false;
    std::optional<std::string> statementValue;

    bool operator==(const SettingValue&) const = default;
};

/// An absent value: nothing configured, and no statement sets that.
inline SettingValue absentSetting() { return {}; }

/// True when `text` can stand in a statement line: a line feed or a carriage return (which only
/// an environment variable can bring in) cannot.
inline bool fitsOneLine(const std::string& text) {
    return text.find_first_of("\n\r") == std::string::npos;
}

/// A text setting that the statement value `written` sets.
inline SettingValue textSetting(std::string text, std::string written) {
    SettingValue value;
    value.type = SettingValue::Type::Text;
    value.writable = fitsOneLine(written);
    value.text = std::move(text);
    value.statementValue = std::move(written);
    return value;
}

/// A number setting; the statement value `written` sets it (none: no statement can).
inline SettingValue numberSetting(std::int64_t number, std::optional<std::string> written) {
    SettingValue value;
    value.type = SettingValue::Type::Number;
    value.number = number;
    value.writable = written.has_value();
    value.statementValue = std::move(written);
    return value;
}

/// A list setting; the statement value `written` sets it (none: no one statement can).
inline SettingValue listSetting(std::vector<std::string> list, std::optional<std::string> written) {
    SettingValue value;
    value.type = SettingValue::Type::List;
    value.list = std::move(list);
    value.writable = written && fitsOneLine(*written);
    value.statementValue = std::move(written);
    return value;
}
