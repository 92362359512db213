#pragma once
// Network addresses in configuration values.

#include <string>
#include <vector>

#include "config/address.h"
#include "config/statement_handler.h"

/// Reads zone:net/node[.point] into `address` (each part modulo 65536, domain left absent);
/// a text without ":" and "/" leaves all parts 0. Reports nothing.
void readAddressText(const std::string& text, Address& address);

/// Appends the net/node pairs of the value (zones dropped, points skipped) to `list`; 1 after
/// "There is an address missing after <keyword>!" when the value is absent, else 0.
int readSeenByListValue(const StatementValue& value, std::vector<Address>& list);
