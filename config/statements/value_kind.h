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

/// The value kind `Reader` reads, and how the field it fills is seen again. Every reader names
/// them beside its declaration, e.g.
/// `template <> struct ReaderKind<readBooleanValue> : Reads<ValueKind::Boolean, viewBooleanValue> {};`;
/// a reader without one cannot be bound to a field in the keyword table.
template <auto Reader>
struct ReaderKind;

/// The base of a ReaderKind specialization: the reader reads values of `Kind`; `View` gives the
/// SettingValue of the field(s) it fills (taking them in the reader's order); `Replaces` is false
/// for a reader that keeps part of what the field held (it adds to a list, or-s in a bit, or
/// changes another field depending on it), so that a later statement does not undo it.
template <ValueKind Kind, auto View, bool Replaces = true>
struct Reads {
    static constexpr ValueKind kind = Kind;
    static constexpr auto view = View;
    static constexpr bool replaces = Replaces;
};
