// The carbon-copy actions and carbonreason: what the group of conditions before an action gets,
// where the walk back over the group stops, and every refusal; the areas resolved after loading.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using CarbonActions = ConfigHarness;

// Traced through carbonList, each line gives the condition kind (0 carbonto, 1 carbonfrom, 3
// carbonsubj), then the value, then the rule joining it to the next condition, 1 for AND and 0
// after OR or at a group's end, and last the action with its area, or - for none.
TEST_F(CarbonActions, GroupsGetTheirAction) {
    // An action closes its group: walking back from the action reaches every condition up to the
    // previous action, and the last condition of the group always ends at rule=0. Delete and
    // carbonextern after AND reach only the last condition, but after OR every condition of the
    // group gets them, and netmailextern adds net to ext. A reason set after the action still
    // reaches the last condition, so E gets Late while D keeps Kept.
    const StoredCase cases[] = {
        {"AND: the last rule acts, the earlier ones get the area",
         "carbonto A\ncarbonfrom B\ncarboncopy *Fido", carbonList,
         "0 A rule=1 copy *Fido\n1 B rule=0 copy *Fido\n"},
        {"OR", "carbonto A\ncarbonrule OR\ncarbonto B\ncarbonmove X", carbonList,
         "0 A rule=0 move X\n0 B rule=0 move X\n"},
        {"the walk stops at the group before",
         "carbonto A\ncarboncopy X\ncarbonto B\ncarbonto C\ncarbonmove Y\ncarbonto D\ncarbondelete\n"
         "carbonto E\ncarboncopy Z",
         carbonList,
         "0 A rule=0 copy X\n0 B rule=1 move Y\n0 C rule=0 move Y\n0 D rule=0 delete -\n"
         "0 E rule=0 copy Z\n"},
        {"delete after AND marks only the last rule",
         "carbonto A\ncarbonfrom B\ncarbondelete", carbonList,
         "0 A rule=1 copy -\n1 B rule=0 delete -\n"},
        {"delete after OR marks both",
         "carbonto A\ncarbonrule OR\ncarbonfrom B\ncarbondelete", carbonList,
         "0 A rule=0 delete -\n1 B rule=0 delete -\n"},
        {"extern: the command for the rules joined by OR",
         "carbonto A\ncarbonrule OR\ncarbonto B\ncarbonto C\nnetmailextern /bin/prog -x \"$a\"\n"
         "carbonto D\ncarbonto E\ncarbonextern prog",
         carbonList,
         "0 A rule=0 copy /bin/prog -x \"$a\" ext net\n0 B rule=0 copy /bin/prog -x \"$a\" ext net\n"
         "0 C rule=0 copy /bin/prog -x \"$a\" ext net\n0 D rule=1 copy -\n0 E rule=0 copy prog ext\n"},
        {"the last rule's reason, if it has one, replaces those of the group",
         "carbonto A\ncarbonreason Own\ncarbonto B\ncarbonto C\ncarbonreason Why not\ncarboncopy X\n"
         "carbonto D\ncarbonreason Kept\ncarbonto E\ncarboncopy Y\ncarbonreason Late",
         carbonList,
         "0 A rule=1 copy X reason=Why not\n0 B rule=1 copy X reason=Why not\n"
         "0 C rule=0 copy X reason=Why not\n0 D rule=1 copy Y reason=Kept\n"
         "0 E rule=0 copy Y reason=Late\n"},
    };
    expectStored(cases);
}

// Each action needs a condition before it; a carbonaddr with zone 0 does not count as one, since
// the second run with the same cases still gets every message.
TEST_F(CarbonActions, FaultyLines) {
    const FaultyLineCase noCondition[] = {
        {"carboncopy X", "No carbon codition specified before carboncopy", 1},
        {"CarbonMove", "No carbon codition specified before CarbonMove", 1},
        {"carbondelete", "No carbon codition specified before carbondelete", 1},
        {"carbonextern p", "No carbon codition specified before carbonextern", 1},
        {"netmailextern p", "No carbon codition specified before netmailextern", 1},
        {"carbonreason Why", "No carbon codition specified before carbonreason", 1},
        {"carbonreason", "There are parameters missing after carbonreason!", 1},
    };
    expectFaultyLines("", noCondition);
    expectFaultyLines("carbonaddr 0:5020/1\n", noCondition);

    // Once a condition exists, copy, move and both extern forms need an argument, and delete takes
    // none.
    const FaultyLineCase afterCondition[] = {
        {"carboncopy", "There are parameters missing after carboncopy!", 1},
        {"carbonmove", "There are parameters missing after carbonmove!", 1},
        {"carbondelete now", "There are extra parameters after carbondelete!", 1},
        {"carbonextern", "There are parameters missing after carbonextern!", 1},
        {"netmailextern", "There are parameters missing after netmailextern!", 1},
    };
    expectFaultyLines("carbonto A\n", afterCondition);

    // A group takes only one action: after delete, extern or copy, any further action with no new
    // condition in between is refused, each pair with its own message.
    const FaultyLineCase afterDelete[] = {
        {"carboncopy X", "CarbonDelete was specified before carboncopy", 1},
        {"carbonmove X", "CarbonDelete was specified before carbonmove", 1},
        {"carbonextern p", "CarbonDelete defined before carbonextern!", 1},
    };
    expectFaultyLines("carbonto A\ncarbondelete\n", afterDelete);

    const FaultyLineCase afterExtern[] = {
        {"carboncopy X", "Extspawn was specified before carboncopy", 1},
        {"carbondelete", "CarbonExtern was specified before carbondelete", 1},
        {"netmailextern p", "CarbonExtern was already specified before netmailextern", 1},
    };
    expectFaultyLines("carbonto A\ncarbonextern prog\n", afterExtern);

    const FaultyLineCase afterCopy[] = {
        {"carboncopy Y", "CarbonArea already defined before carboncopy", 1},
        {"carbondelete", "CarbonArea was specified before carbondelete", 1},
        {"carbonextern p", "CarbonArea defined before carbonextern!", 1},
    };
    expectFaultyLines("carbonto A\ncarboncopy X\n", afterCopy);
}

// After loading: an area of each kind, the bad area for a name that is none, and no area for
// rules that need none.
TEST_F(CarbonActions, AreasAreResolvedAfterLoading) {
    makeDir("msg");
    const std::string areas =
        "echoarea Fido @D/msg/fido\nlocalarea Mine @D/msg/mine\nnetmailarea NetMail @D/msg/net\n";
    makeFile("config", areas +
                           "badarea BadMail @D/msg/bad\n"
                           "carbonto A\ncarbonfrom B\ncarboncopy fido\n"
                           "carbonto C\ncarbonrule OR\ncarbonto D\ncarbonmove *MINE\n"
                           "carbonsubj E\ncarboncopy netmail\n"
                           "carbonsubj F\ncarboncopy *Gone\n"
                           "carbonsubj G\ncarbondelete\ncarbonsubj H\ncarbonextern prog\n");
    ConfigRun run = loadFile(file("config"));
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "Could not find area \"Gone\" for carbon copy. Use BadArea\n");
    // Area names match in any case and a leading * stays in the stored name: fido finds echo area
    // 0 and gets export, *MINE finds local area 0 for both rules of its OR group, netmail finds
    // the netmail area, and *Gone falls back to *BadMail. In an AND group only the last rule shows
    // the area; delete and extern get none.
    EXPECT_EQ(carbonList(*run.config),
              "0 A rule=1 copy fido\n1 B rule=0 copy fido export in=echo:0\n"
              "0 C rule=0 move *MINE in=local:0\n0 D rule=0 move *MINE in=local:0\n"
              "3 E rule=0 copy netmail net in=netmail:0\n3 F rule=0 copy *BadMail in=bad:0\n"
              "3 G rule=0 delete -\n3 H rule=0 copy prog ext\n");

    // Without a bad area every rule left without an area (a condition without an action after
    // OR, too) is reported, and the file refused.
    makeFile("config", areas +
                           "carbonto A\ncarboncopy Nowhere\ncarbonto B\ncarbonrule OR\n"
                           "carbonto C\ncarboncopy Fido\ncarbonrule OR\ncarbonto Z\n");
    run = loadFile(file("config"));
    // With no bad area, Nowhere and the action-less Z after OR each give a message with the name
    // they carry, which is empty for Z, and the load fails with exit status 78.
    EXPECT_EQ(run.exitStatus, 78);
    EXPECT_EQ(run.config, nullptr);
    EXPECT_EQ(run.out,
              "Could not find area \"Nowhere\" for carbon copy and BadArea not defined. Can't use "
              "this area for carbon copy\n"
              "Could not find area \"\" for carbon copy and BadArea not defined. Can't use this "
              "area for carbon copy\n"
              "Please correct above error(s) first!\n");
}

}  // namespace
