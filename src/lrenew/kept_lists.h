#pragma once
// Replaced lists kept in NODELISTDIR/lrenew.old/, so that an operator can go back a week after a
// bad one (lrenew --keep N).

#include <optional>
#include <string>

#include "src/lrenew/pass_context.h"
#include "src/lrenew/update_events.h"

/// The directory under the nodelist directory that holds the kept lists.
inline constexpr const char* kKeptDirectoryName = "lrenew.old";

/// Keeps `replaced`, a list about to be replaced by its good successor, in lrenew.old/ (made when
/// missing; used only when it is a directory of the running user that no one else may write in,
/// not a link): as a further name of it, or a copy where it cannot have one, named NAME.DDD
/// (NAME.DDD.2, NAME.DDD.3 ... when that name is kept already, a same-date re-issue) or, for a
/// plain list without a day number, NAME.1, NAME.2 ...; then removes the kept lists of the
/// nodelist beyond the newest `keep` (by header date, then by when they were kept). ListKept with
/// the name it got, ListNotKept (logged at 'B') with the reason, or none when nothing is kept.
std::optional<UpdateEvent> keepReplacedList(const PassContext& ctx, const std::string& replaced);

/// What keepReplacedList would do, for a dry run: the name a run would keep `replaced` as, or why
/// it could not; nothing is created or changed.
std::optional<UpdateEvent> wouldKeepReplacedList(const PassContext& ctx, const std::string& replaced);

/// Whether `entry` of lrenew.old/ is a kept list of nodelist `name`: NAME.DDD, NAME.DDD.N or NAME.N.
bool isKeptListOf(const std::string& entry, const std::string& name);
