#pragma once
// Where a pass's lists are and what installing one means. A run installs in the nodelist
// directory (InstalledLists); a dry run (lrenew --check) stages everything in a private directory
// of its own and touches nothing of the nodelist directory (StagedLists). The steps are the same
// for both: they differ only here.

#include <functional>
#include <optional>
#include <string>

#include "src/lrenew/pass_context.h"
#include "src/lrenew/update_events.h"

/// How making a new list with the differ ended.
struct DifferEnd {
    int code = 0;                  ///< the differ's exit code: 0 when it wrote the new list
    std::string reason;            ///< the differ's last words (before "Processing aborted.")
    std::optional<Failure> ended;  ///< it was ended before its own end (time limit, stop signal)
};

/// Where new lists go and what installing one means.
class ListPlace {
public:
    virtual ~ListPlace() = default;

    /// The directory lists are installed in, ending in '/'.
    virtual const std::string& directory() const = 0;

    /// The list a nodelist's turn works from, given `found`, the newest list of the nodelist
    /// directory (a dry run works on a copy; when the list vanished before it could be copied,
    /// `found` becomes the newest list then); none when no list is left.
    virtual std::optional<DatedList> startFrom(const PassContext& ctx, DatedList& found) = 0;

    /// Makes the list that nodediff `nodediff` makes of `list` (both in a step directory of the
    /// workspace) beside `list`, removing `list` as the differ's -n does.
    virtual DifferEnd runDiffer(const PassContext& ctx, const std::string& list, const std::string& nodediff) = 0;

    /// Keeps `replaced`, about to be replaced by its good successor, in lrenew.old/ when the
    /// operator asked for kept lists (a dry run says what a run would keep); what it did.
    virtual std::optional<UpdateEvent> keep(const PassContext& ctx, const std::string& replaced) = 0;

    /// Whether the list `path`, replaced by its successor, is removed (a dry run removes only
    /// what it staged itself).
    virtual bool removes(const std::string& path) const = 0;
};

/// The lists of a run: the nodelist directory itself.
class InstalledLists final : public ListPlace {
public:
    explicit InstalledLists(std::string nodelistDir) : directory_(std::move(nodelistDir)) {}
    const std::string& directory() const override { return directory_; }
    std::optional<DatedList> startFrom(const PassContext& ctx, DatedList& found) override;
    DifferEnd runDiffer(const PassContext& ctx, const std::string& list, const std::string& nodediff) override;
    std::optional<UpdateEvent> keep(const PassContext& ctx, const std::string& replaced) override;
    bool removes(const std::string&) const override { return true; }

private:
    std::string directory_;
};

/// The lists of a dry run: a private directory, where the list a turn starts from is a copy and
/// nothing of the nodelist directory is ever changed; the differ's own code makes new lists.
class StagedLists final : public ListPlace {
public:
    explicit StagedLists(std::string privateDir) : directory_(std::move(privateDir)) {}
    const std::string& directory() const override { return directory_; }
    std::optional<DatedList> startFrom(const PassContext& ctx, DatedList& found) override;
    DifferEnd runDiffer(const PassContext& ctx, const std::string& list, const std::string& nodediff) override;
    std::optional<UpdateEvent> keep(const PassContext& ctx, const std::string& replaced) override;
    bool removes(const std::string& path) const override;

private:
    std::string directory_;
};

/// How a new list got its name, as the caller of installList names it.
struct Naming {
    bool named = false;               ///< the new list has its name
    std::optional<Failure> failure;   ///< why not, when it failed (none: refused, the caller says why)
};

/// Gives a new list its name `target`: runs `beforeNaming` once the list is known good and just
/// before it gets the name, and `whileNamed` as soon as it has it.
using NameList = std::function<Naming(const std::string& target, const std::function<void()>& beforeNaming,
                                      const std::function<void()>& whileNamed)>;

/// Installs a new list of day count `date` as `name` in the directory of `ctx.lists`: `nameList`
/// gives it its name; before, `replaced` (none for a first list) is kept when asked; as soon as
/// the new list has its name, `replaced` is removed unless it had that name; then the directory
/// is synced. A failure to remove the replaced list weighs `weight`.
StepResult installList(const PassContext& ctx, const std::string& name, std::int32_t date, const DatedList* replaced,
                       FailureWeight weight, const NameList& nameList);
