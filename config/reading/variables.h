#pragma once
// The configuration variables: a table of `set` values with the environment behind it, and the
// substitution of [name] references.

#include <optional>
#include <string>

/// Defines variable `name` (an empty value only removes it).
void defineVariable(const std::string& name, const std::string& value);

/// The value of variable `name` (table without regard to case, then the environment exactly).
std::optional<std::string> variableValue(const std::string& name);

/// `line` with every [name] reference replaced.
std::string substituteVariables(std::string line);

/// Forgets every variable of the table.
void clearVariables();
