#pragma once
// The kinds of value a configuration statement takes, and the kind each value reader reads.

/// How a statement's value is read (the rules of each kind are in its reader).
enum class ValueKind {
    String, QuotedString, Path, PassthroughPath, MsgBasePath, BoxPath, PathList, File,
    Boolean, Decimal, Count, Octal, Mode, Version, Address, LogLevels, GroupList,
    AttributeFlags, SeenByList, Duration, Enumeration,
    OwnRules,  ///< a statement with rules of its own (several words, sub-records)
    Ignored,   ///< accepted, value ignored
    None,      ///< in the table but without a handler: treated as an unknown keyword
};

/// The value kind `Reader` reads. Every reader names its kind beside its declaration, e.g.
/// `template <> struct ReaderKind<readBooleanValue> : Reads<ValueKind::Boolean> {};`; a reader
/// without one cannot be bound to a field in the keyword table.
template <auto Reader>
struct ReaderKind;

/// The base of a ReaderKind specialization: the reader reads values of `Kind`.
template <ValueKind Kind>
struct Reads {
    static constexpr ValueKind kind = Kind;
};
