#pragma once
// Network addresses in configuration values.

#include <string>
#include <vector>

#include "config/address.h"
#include "config/statement_context.h"
#include "config/value_kind.h"

/// Reads zone:net/node[.point] into `address` (each part modulo 65536, domain left absent);
/// a text without ":" and "/" leaves all parts 0. Reports nothing.
void readAddressText(const std::string& text, Address& address);

/// Reads the value with readAddressText; 1 after "Parameter missing after <keyword>!" when it
/// is absent.
int readAddressValue(const KeywordValue& statement, Address& address);
template <> struct ReaderKind<readAddressValue> : Reads<ValueKind::Address> {};

/// Appends the net/node pairs of the value (zones dropped, points skipped) to `list`; 1 after
/// "There is an address missing after <keyword>!" when the value is absent, else 0.
int readSeenByListValue(const KeywordValue& statement, std::vector<Address>& list);
template <> struct ReaderKind<readSeenByListValue> : Reads<ValueKind::SeenByList> {};
