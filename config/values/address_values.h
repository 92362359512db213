#pragma once
// Network addresses in configuration values.

#include <string>
#include <vector>

#include "config/record/address.h"
#include "config/statements/setting_value.h"
#include "config/statements/statement_context.h"
#include "config/statements/value_kind.h"

/// An address, zone:net/node[.point] (with @domain when it has one, which no statement gives).
SettingValue viewAddressValue(const Address& address);
/// Net/node pairs ("5020/1"), given separated by blanks.
SettingValue viewSeenByListValue(const std::vector<Address>& list);

/// Reads the value with readAddressText; 1 after "Parameter missing after <keyword>!" when it
/// is absent.
int readAddressValue(const KeywordValue& statement, Address& address);
template <> struct ReaderKind<readAddressValue> : Reads<ValueKind::Address, viewAddressValue> {};

/// Appends the net/node pairs of the value (zones dropped, points skipped) to `list`; 1 after
/// "There is an address missing after <keyword>!" when the value is absent, else 0.
int readSeenByListValue(const KeywordValue& statement, std::vector<Address>& list);
template <> struct ReaderKind<readSeenByListValue>
    : Reads<ValueKind::SeenByList, viewSeenByListValue, false> {};
