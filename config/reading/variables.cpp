/*
 * Keeps the variables of one configuration load in a list ordered by their last definition, with a
 * hash map from each lowercased name to its list node, and substitutes [name] references in lines.
 * define first drops any entry of the same name, then appends the new one, keeping heldBytes_
 * equal to the name and value bytes the table holds. value tries the table, then the environment.
 * substitute walks the line from '[' to ']' and caps its result at one byte over kMostLineBytes.
 */
#include "config/reading/variables.h"

#include <utility>

#include "helpers/env.h"
#include "helpers/text.h"

namespace {

// The lowercased key lets "Path" and "PATH" name one entry; the list keeps the name as it was
// written.
std::string foldedName(std::string_view name) {
    std::string folded(name);
    return strLower(folded);
}

}  // namespace

void Variables::define(const std::string& name, const std::string& value) {
    std::string key = foldedName(name);
    // Removing the old entry first moves a redefined variable to the end of order_. Erasing one
    // list node leaves the iterators stored for the others valid.
    if (auto old = byName_.find(key); old != byName_.end()) {
        heldBytes_ -= old->second->name.size() + old->second->value.size();
        order_.erase(old->second);
        byName_.erase(old);
    }
    // An empty value only removes the variable, after its bytes were already taken off heldBytes_.
    if (value.empty()) return;
    heldBytes_ += name.size() + value.size();
    byName_.emplace(std::move(key), order_.insert(order_.end(), Variable{name, value}));
}

std::optional<std::string> Variables::value(const std::string& name) const {
    if (auto entry = byName_.find(foldedName(name)); entry != byName_.end()) return entry->second->value;
    // The environment is asked with the name exactly as given, not folded.
    return env().variable(name);
}

void Variables::clear() {
    order_.clear();
    byName_.clear();
    heldBytes_ = 0;
}

// A name found neither in the table nor in the environment is replaced by itself without brackets:
// "[x]" becomes "x".
std::string Variables::substitute(std::string line, std::size_t* inserted) const {
    if (inserted) *inserted = 0;
    std::size_t open = line.find('[');
    if (open == std::string::npos) return line;
    std::string out(line, 0, open);
    while (open != std::string::npos) {
        std::size_t close = line.find(']', open + 1);
        if (close == std::string::npos) break;
        std::string name = line.substr(open + 1, close - open - 1);
        // Substituted text is not scanned again: a value holding "[x]" stays as it is.
        std::size_t before = out.size();
        out += value(name).value_or(name);
        if (inserted) *inserted += out.size() - before;
        if (out.size() > kMostLineBytes) {
            out.resize(kMostLineBytes + 1);
            return out;
        }
        std::size_t next = line.find('[', close + 1);
        // This copies the text between this ']' and the next '[', or to the end of the line.
        out.append(line, close + 1, next == std::string::npos ? std::string::npos : next - close - 1);
        open = next;
    }
    if (open != std::string::npos) out.append(line, open, std::string::npos);
    if (out.size() > kMostLineBytes) out.resize(kMostLineBytes + 1);
    return out;
}
