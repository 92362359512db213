#pragma once
// The enumerated value kinds of the configuration: a word from a fixed list stored as its code.

#include <cstdint>
#include <span>

#include "config/statement_handler.h"

/// One word of an enumeration and the code stored for it.
struct EnumWord {
    const char* word;
    std::int32_t code;
};

/// An enumeration: its words and how an unknown word is refused ("%s" is the value as written).
struct EnumKind {
    std::span<const EnumWord> words;
    const char* unknownMessage;
    int unknownCode;
};

extern const EnumKind kEchomailFlavourKind;   ///< echomailflavour
extern const EnumKind kFileechoFlavourKind;   ///< fileechoflavour
extern const EnumKind kCaseConversionKind;    ///< convertlongnames, convertshortnames
extern const EnumKind kAreaCaseKind;          ///< createareascase, areasfilenamecase
extern const EnumKind kBundleNameStyleKind;   ///< bundlenamestyle, linkbundlenamestyle
extern const EnumKind kEmailEncodingKind;     ///< emailencoding
extern const EnumKind kAvailListKind;         ///< availlist

/// Stores the code of the value's word (compared in lower case); 1 when absent.
int readEnumValue(const StatementValue& value, const EnumKind& kind, std::int32_t& field);

/// `dupebasetype`: also sets `maxDupeAge` to 5 for commondupebase when it is still 0.
int readDupeBaseTypeValue(const StatementValue& value, std::int32_t& field,
                          std::int32_t& maxDupeAge);

/// `linkwithimportlog`: no 0, yes 1, kill 2; refused once a non-zero code is stored.
int readImportLogLinkValue(const StatementValue& value, std::int32_t& field);

/// `kludgeareanetmail`: kill 0, ignore 1, echomail 2; refused once a non-zero code is stored.
int readAreaKludgeValue(const StatementValue& value, std::int32_t& field);

/// `pause`: absent or on 3, off 0, earea adds 1, farea adds 2.
int readPauseValue(const StatementValue& value, std::int32_t& field);

/// `forwardpkts`: secure 2, otherwise a boolean.
int readForwardPktsValue(const StatementValue& value, std::int32_t& field);

/// `allowemptypktpwd`: secure 1, on 2, off 0.
int readEmptyPktPwdValue(const StatementValue& value, std::int32_t& field);

/// `allowpktaddrdiffer`: on 1, off 0.
int readPktAddrDifferValue(const StatementValue& value, std::int32_t& field);
