#pragma once
// Handlers that bind a value reader to a field of the record a statement's scope selects, so
// that a keyword table row says everything about its statement:
//     {"arcnetmail", 141, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::arcNetmail>}
// A reader takes the statement (as a KeywordValue) and the field(s); a path or file reader also
// takes the field's "already defined" slot, which a link finds in linkFieldsSet.

#include <type_traits>

#include "config/statements/statement_handler.h"

namespace reader_binding {

/// The record type and field type of a pointer to a data member.
template <typename Member>
struct MemberOf;
template <typename Record, typename Field>
struct MemberOf<Field Record::*> {
    using RecordType = Record;
    using FieldType = Field;
};

/// The scope whose record is of type Record.
template <typename Record>
constexpr Scope kScopeOf = Scope::Global;
template <>
inline constexpr Scope kScopeOf<LinkRecord> = Scope::Link;
template <>
inline constexpr Scope kScopeOf<AnnounceDef> = Scope::Announcement;
template <>
inline constexpr Scope kScopeOf<NodelistDef> = Scope::Nodelist;

/// The record of type Record among `records`.
template <typename Record>
const Record& shownRecord(const SettingRecords& records) {
    if constexpr (std::is_same_v<Record, ConfigRecord>) return *records.config;
    else if constexpr (std::is_same_v<Record, LinkRecord>) return *records.link;
    else if constexpr (std::is_same_v<Record, AnnounceDef>) return *records.announce;
    else return *records.nodelist;
}

/// The record of type Record that the dispatcher selected for `statement`.
template <typename Record>
Record& selectedRecord(StatementContext& statement) {
    if constexpr (std::is_same_v<Record, ConfigRecord>) return statement.config;
    else if constexpr (std::is_same_v<Record, LinkRecord>) return *statement.link;
    else if constexpr (std::is_same_v<Record, AnnounceDef>) return *statement.announce;
    else return *statement.nodelist;
}

/// Runs Reader on the statement and the field(s) of the record the statement's scope selected.
template <typename Record, auto Reader, auto Field, auto... More>
int readIntoFields(StatementContext& statement) {
    Record& record = selectedRecord<Record>(statement);
    using Field0 = typename MemberOf<decltype(Field)>::FieldType;
    if constexpr (std::is_invocable_v<decltype(Reader), const KeywordValue&, Field0&, Field0*>) {
        // A link remembers the fields it gave itself; elsewhere there is no slot.
        Field0* slot = nullptr;
        if constexpr (std::is_same_v<Record, LinkRecord>) slot = &(statement.linkFieldsSet.*Field);
        return Reader(statement, record.*Field, slot);
    } else {
        return Reader(statement, record.*Field, record.*More...);
    }
}

/// Reader's view of the field(s) of Record among `records`.
template <typename Record, auto Reader, auto... Fields>
SettingValue viewFields(const SettingRecords& records) {
    const Record& record = shownRecord<Record>(records);
    return ReaderKind<Reader>::view(record.*Fields...);
}

/// The handler that reads with Reader into Fields of Record, with the reader's kind and the
/// record's scope for the table's check, and the view of the fields.
template <typename Record, auto Reader, auto... Fields>
consteval StatementHandler bind() {
    static_assert((std::is_same_v<typename MemberOf<decltype(Fields)>::RecordType, Record> && ...),
                  "the fields must belong to the record of the handler's scope");
    return StatementHandler(&readIntoFields<Record, Reader, Fields...>, ReaderKind<Reader>::kind,
                            kScopeOf<Record>, &viewFields<Record, Reader, Fields...>,
                            ReaderKind<Reader>::replaces);
}

}  // namespace reader_binding

/// Reads the value with `Reader` into the configuration record's field(s).
template <auto Reader, auto... Fields>
inline constexpr StatementHandler onGlobal = reader_binding::bind<ConfigRecord, Reader, Fields...>();

/// Reads the value with `Reader` into the field of the current link (or the link defaults).
template <auto Reader, auto Field>
inline constexpr StatementHandler onLink = reader_binding::bind<LinkRecord, Reader, Field>();

/// Reads the value with `Reader` into the field of the last announcement definition.
template <auto Reader, auto Field>
inline constexpr StatementHandler onAnnouncement = reader_binding::bind<AnnounceDef, Reader, Field>();

/// Reads the value with `Reader` into the field of the last nodelist definition.
template <auto Reader, auto Field>
inline constexpr StatementHandler onNodelist = reader_binding::bind<NodelistDef, Reader, Field>();
