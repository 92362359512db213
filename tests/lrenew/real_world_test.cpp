// lrenew on the network's own weekly ZIP-packed lists, with "today" set by the scene (faketime).

#include <gtest/gtest.h>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::readFile;
using updater_scene::Scene;

// Runs lrenew as if the local date were `date` (YYYY-MM-DD).
testing_support::RunResult runOn(Scene& s, const std::string& date) {
    s.today = updater_scene::dayCountOf(date);
    return s.run();
}

// The newest week not after today becomes the first list; later runs replace it week by week
// with the full lists whose headers carry their week (several archives repeat an older list).
TEST(RealWorld, WeeklyPackedListsCreateAndReplaceTheList) {
    std::optional<std::string> data = testing_support::realWorldDir();
    if (!data) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    if (updater_scene::fakeTimeLibrary().empty()) LKIT_SKIP_UNLESS_REQUIRED("tools", "faketime absent");
    std::string lists = *data + "/tqwnet/lists/";
    Scene s;
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist TQWNET\nfullupdate " + *data +
                "/tqwnet/packed/TQWNET\n");

    struct Step {
        const char* today;
        const char* instance;
        const char* sameAs;
    };
    for (Step step : {Step{"2026-05-20", "TQWNET.135", "2026-05-15_a8da71a0.135"},
                      Step{"2026-06-20", "TQWNET.163", "2026-06-12_616aa6b4.163"},
                      Step{"2026-08-25", "TQWNET.233", "2026-08-21_5b94bf54.233"}}) {
        SCOPED_TRACE(step.today);
        auto r = runOn(s, step.today);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err << s.log();
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{step.instance}) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + step.instance), readFile(lists + step.sameAs));
    }
    // The archives of weeks that repeat an older list were looked at and refused.
    EXPECT_NE(s.log().find("does not contain nodelist for day 149"), std::string::npos);
}

// A real chain of nodediffs that span three, three, two and five weeks takes the list of 22 May
// to that of 21 August by nodediffs alone, byte for byte the network's list.
TEST(RealWorld, MultiWeekNodediffChain) {
    std::optional<std::string> data = testing_support::realWorldDir();
    if (!data) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    if (updater_scene::fakeTimeLibrary().empty()) LKIT_SKIP_UNLESS_REQUIRED("tools", "faketime absent");
    std::string tqwnet = *data + "/tqwnet/";
    Scene s;
    Scene::put(s.nodelistDir, "TQWNET.142", readFile(tqwnet + "lists/2026-05-22_51f51670.142").value());
    for (const char* diff : {"2026-05-22_to_2026-06-12_46e630c6.163", "2026-06-12_to_2026-07-03_71eccc11.184",
                             "2026-07-03_to_2026-07-17_31d40c36.198", "2026-07-17_to_2026-08-21_4d12f286.233"}) {
        std::string name(diff);
        Scene::put(s.inboundDir, "TQWDIFF." + name.substr(name.size() - 3), readFile(tqwnet + "diffs/" + diff).value());
    }
    s.configure("nodelist TQWNET\ndiffupdate " + s.inboundDir + "TQWDIFF\n");

    auto r = runOn(s, "2026-08-25");

    EXPECT_EQ(r.exitCode, 0) << r.out << r.err << s.log();
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"TQWNET.233"}) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "TQWNET.233"), readFile(tqwnet + "lists/2026-08-21_5b94bf54.233"));
    EXPECT_EQ(updater_scene::countOf(s.log(), "Executing diff processor ("), 4u);
}

}  // namespace
