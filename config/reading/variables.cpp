#include "config/reading/variables.h"

#include <algorithm>
#include <utility>

#include "helpers/env.h"
#include "helpers/text.h"

std::vector<Variables::Variable>::const_iterator Variables::find(std::string_view name) const {
    return std::find_if(table_.begin(), table_.end(),
                        [&](const Variable& v) { return caseCompare(v.name, name) == 0; });
}

void Variables::define(const std::string& name, const std::string& value) {
    auto old = find(name);
    if (old != table_.end()) table_.erase(old);
    if (!value.empty()) table_.push_back({name, value});
}

std::optional<std::string> Variables::value(const std::string& name) const {
    auto entry = find(name);
    if (entry != table_.end()) return entry->value;
    return env().variable(name);
}

std::string Variables::substitute(std::string line) const {
    std::size_t open = line.find('[');
    if (open == std::string::npos) return line;
    std::string out(line, 0, open);
    while (open != std::string::npos) {
        std::size_t close = line.find(']', open + 1);
        if (close == std::string::npos) break;
        std::string name = line.substr(open + 1, close - open - 1);
        // Substituted text is not scanned again: a value holding "[x]" stays as it is.
        out += value(name).value_or(name);
        if (out.size() > kMostLineBytes) {
            out.resize(kMostLineBytes + 1);
            return out;
        }
        std::size_t next = line.find('[', close + 1);
        out.append(line, close + 1, next == std::string::npos ? std::string::npos : next - close - 1);
        open = next;
    }
    if (open != std::string::npos) out.append(line, open, std::string::npos);
    if (out.size() > kMostLineBytes) out.resize(kMostLineBytes + 1);
    return out;
}
