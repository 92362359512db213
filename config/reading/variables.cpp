#include "config/reading/variables.h"

#include <algorithm>
#include <utility>

#include "helpers/env.h"
#include "helpers/text.h"

namespace {

struct Variable {
    std::string name;
    std::string value;
};

std::vector<Variable>& table() {
    static std::vector<Variable> variables;
    return variables;
}

std::vector<Variable>::iterator findEntry(std::string_view name) {
    return std::find_if(table().begin(), table().end(),
                        [&](const Variable& v) { return caseCompare(v.name, name) == 0; });
}

}  // namespace

void clearVariables() { table().clear(); }

void defineVariable(const std::string& name, const std::string& value) {
    auto old = findEntry(name);
    if (old != table().end()) table().erase(old);
    if (!value.empty()) table().push_back({name, value});
}

std::optional<std::string> variableValue(const std::string& name) {
    auto entry = findEntry(name);
    if (entry != table().end()) return entry->value;
    return env().variable(name);
}

std::string substituteVariables(std::string line) {
    std::size_t open = line.find('[');
    if (open == std::string::npos) return line;
    std::string out(line, 0, open);
    while (open != std::string::npos) {
        std::size_t close = line.find(']', open + 1);
        if (close == std::string::npos) break;
        std::string name = line.substr(open + 1, close - open - 1);
        // Substituted text is not scanned again: a value holding "[x]" stays as it is.
        out += variableValue(name).value_or(name);
        std::size_t next = line.find('[', close + 1);
        out.append(line, close + 1, next == std::string::npos ? std::string::npos : next - close - 1);
        open = next;
    }
    if (open != std::string::npos) out.append(line, open, std::string::npos);
    return out;
}
