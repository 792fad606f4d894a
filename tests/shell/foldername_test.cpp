// The names Windows users know folders by, as far as they need no Windows call: known
// folders and classes split from what lies below them, class identifiers, the legacy
// names, environment variables in paths, and what each program plans for them. The
// system's answers run in resolver_test under Wine.
#include "foldername.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "designator.h"

namespace {

// A fixed environment in place of the process's.
TVariableLookup Environment(std::map<std::string, std::string> variables) {
    return [variables](const std::string& name, std::string& value) {
        const auto found = variables.find(name);
        if (found == variables.end()) return false;
        value = found->second;
        return true;
    };
}

const TVariableLookup kUser = Environment(
    {{"USERPROFILE", "C:\\Users\\Me"}, {"SELF", "%USERPROFILE%"}, {"x", "Other"}, {"BLANK", "My Folder"}});

}  // namespace

TEST(FolderName, SplitTable) {
    const struct {
        const char* text;
        const char* name;
        const char* below;
    } cases[] = {
        {"Personal", "Personal", ""},
        {"Personal\\", "Personal", ""},
        {"Personal\\a", "Personal", "a"},
        {"My Music\\a b\\c\\", "My Music", "a b\\c\\"},
        {"Personal\\\\a", "Personal", "\\a"},
        {"\\a", "", "a"},
        {"", "", ""},
        {"{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\C:\\", "{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "C:\\"},
    };
    for (const auto& c : cases) {
        const TFolderName name = SplitFolderName(c.text);
        EXPECT_EQ(name.Name, c.name) << c.text;
        EXPECT_EQ(name.Below, c.below) << c.text;
    }
}

TEST(FolderName, ClassIdTable) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true},
        {"{20d04fe0-3aea-1069-a2d8-08002b30309d}", true},
        {"{00000000-0000-0000-0000-000000000000}", true},
        {"{20D04FE0-3AEA-1069-A2D8-08002B30309}", false},    // a digit short
        {"{20D04FE0-3AEA-1069-A2D8-08002B30309DD}", false},  // a digit over
        {"{20D04FE0-3AEA-1069-A2D808002B30309D-}", false},   // dash moved
        {"{20D04FE0:3AEA-1069-A2D8-08002B30309D}", false},
        {"{20D04FG0-3AEA-1069-A2D8-08002B30309D}", false},  // G
        {"{20D04FE0-3AEA-1069-A2D8-08002B30309 }", false},
        {"(20D04FE0-3AEA-1069-A2D8-08002B30309D)", false},
        {"20D04FE0-3AEA-1069-A2D8-08002B30309D", false},
        {"{20D04FE0-3AEA-1069-A2D8-08002B30309D", false},
        {"{}", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsClassIdText(c.text), c.valid) << c.text;
}

TEST(FolderName, LegacyNamesTable) {
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"Personal", 0x05}, {"personal", 0x05},         {"PERSONAL", 0x05},
        {"Desktop", 0x10},  // the desktop folder on disk
        {"My Music", 0x0D}, {"RecycleBinFolder", 0x0A}, {"CommonProgramFiles", 0x2B},
        {"Windows", 0x24},  {"Personal ", -1},          {" Personal", -1},
        {"MyMusic", -1},    {"Documents", -1},  // a word users say, not one of the names
        {"Downloads", -1},                      // known to the known-folder manager only
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(LegacyFolderNumber(c.name), c.number) << c.name;
}

TEST(FolderName, ExpandVariablesTable) {
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"%USERPROFILE%\\Desktop", "C:\\Users\\Me\\Desktop"},
        {"a%USERPROFILE%b", "aC:\\Users\\Meb"},
        {"%x%", "Other"},
        {"%x%%x%", "OtherOther"},
        {"%BLANK%\\%x%", "My Folder\\Other"},
        // Undefined and empty names stay as written, and the text goes on after them.
        {"%UNDEFINED%\\Desktop", "%UNDEFINED%\\Desktop"},
        {"%UNDEFINED%%USERPROFILE%", "%UNDEFINED%C:\\Users\\Me"},
        {"%UNDEFINED%USERPROFILE%", "%UNDEFINED%USERPROFILE%"},
        {"%X%", "%X%"},  // the stand-in environment tells letter cases apart
        {"%%", "%%"},
        {"%%USERPROFILE%", "%%USERPROFILE%"},
        {"%%%x%", "%%Other"},
        // A "%" without a second one.
        {"100%", "100%"},
        {"%USERPROFILE", "%USERPROFILE"},
        {"%x%%", "Other%"},
        // A value is not expanded again.
        {"%SELF%\\a", "%USERPROFILE%\\a"},
        {"C:\\Plain", "C:\\Plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string result;
        EXPECT_TRUE(ExpandVariables(c.text, kUser, 1000, result)) << c.text;
        EXPECT_EQ(result, c.expanded) << c.text;
    }
    // Without an environment nothing expands.
    std::string result;
    EXPECT_TRUE(ExpandVariables("%USERPROFILE%", TVariableLookup(), 1000, result));
    EXPECT_EQ(result, "%USERPROFILE%");
}

// A value used many times over can't grow the result past the bound.
TEST(FolderName, ExpansionBounded) {
    const TVariableLookup big = Environment({{"BIG", std::string(1000, 'b')}});
    std::string result;
    EXPECT_TRUE(ExpandVariables("%BIG%%BIG%", big, 2000, result));
    EXPECT_EQ(result.size(), 2000u);
    EXPECT_FALSE(ExpandVariables("%BIG%%BIG%x", big, 2000, result));
    EXPECT_FALSE(ExpandVariables("%BIG%%BIG%%BIG%", big, 2000, result));
    EXPECT_FALSE(ExpandVariables("%BIG%", big, 999, result));
    std::string many;
    for (int i = 0; i < 100000; ++i) many += "%BIG%";
    EXPECT_FALSE(ExpandVariables(many, big, 3 * kMaxPathUnits, result));
    EXPECT_TRUE(ExpandVariables(std::string(2000, 'a'), big, 2000, result));
    EXPECT_FALSE(ExpandVariables(std::string(2001, 'a'), big, 2000, result));
}

TEST(FolderName, FitsPathCountsUtf16Units) {
    const std::string e = "\xC3\xA9";              // one unit in two bytes
    const std::string emoji = "\xF0\x9F\x98\x80";  // two units in four bytes
    const std::string yen = "\xE5\x86\x86";        // one unit in three bytes
    const auto times = [](const std::string& text, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += text;
        return out;
    };
    EXPECT_TRUE(FitsPath(""));
    EXPECT_TRUE(FitsPath(std::string(kMaxPathUnits, 'a')));
    EXPECT_FALSE(FitsPath(std::string(kMaxPathUnits + 1, 'a')));
    EXPECT_TRUE(FitsPath(times(e, kMaxPathUnits)));
    EXPECT_FALSE(FitsPath(times(e, kMaxPathUnits + 1)));
    EXPECT_TRUE(FitsPath(times(yen, kMaxPathUnits)));
    EXPECT_FALSE(FitsPath(times(yen, kMaxPathUnits) + "a"));
    EXPECT_TRUE(FitsPath(times(emoji, kMaxPathUnits / 2)));
    EXPECT_FALSE(FitsPath(times(emoji, kMaxPathUnits / 2 + 1)));
    EXPECT_FALSE(FitsPath(std::string(100000, 'a')));
}

// What either program plans for a known or class folder: the same step, name and path
// below it, under both programs' rules; handed on to larkspin as written.
TEST(Designator, PlanForNamedFolders) {
    const TDesignatorRules menu = MenuRootRules("C:\\Progs\\larkspin.exe");
    const TDesignatorRules tray = TrayEntryRules("D:\\Lists\\nimbeck.lst");
    using S = TResolveStep;
    const std::string myComputer = "{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
    const struct {
        std::string designator;
        TResolveStep step;
        std::string text;
        std::string below;
        int legacy;
    } cases[] = {
        {"shell:Personal", S::KnownFolder, "Personal", "", 0x05},
        {"SHELL:personal\\a b", S::KnownFolder, "personal", "a b", 0x05},
        {"shell:Downloads\\Setup\\", S::KnownFolder, "Downloads", "Setup\\", -1},
        {"shell:Personal\\", S::KnownFolder, "Personal", "", 0x05},
        {"shell:NoSuchFolder", S::KnownFolder, "NoSuchFolder", "", -1},
        {"shell:" + std::string(kMaxKnownFolderName, 'n'), S::KnownFolder,
         std::string(kMaxKnownFolderName, 'n'), "", -1},
        {"shell:" + myComputer, S::KnownFolder, myComputer, "", -1},
        {"shell:::" + myComputer, S::ClassFolder, "::" + myComputer, "", -1},
        {"::" + myComputer, S::ClassFolder, "::" + myComputer, "", -1},
        {"::" + myComputer + "\\C:\\Windows", S::ClassFolder, "::" + myComputer, "C:\\Windows", -1},
        {"::{20d04fe0-3aea-1069-a2d8-08002b30309d}\\", S::ClassFolder,
         "::{20d04fe0-3aea-1069-a2d8-08002b30309d}", "", -1},
        // Nothing the system could name: no call is made.
        {"shell:", S::NoFolder, "", "", -1},
        {"shell:\\Personal", S::NoFolder, "", "", -1},
        {"shell:" + std::string(kMaxKnownFolderName + 1, 'n'), S::NoFolder, "", "", -1},
        {"shell:" + std::string(100000, 'n'), S::NoFolder, "", "", -1},
        {"shell:Personal\\" + std::string(kMaxPathUnits + 1, 'a'), S::NoFolder, "", "", -1},
        {std::string("shell:Pers\0onal", 15), S::NoFolder, "", "", -1},
        {std::string("shell:Personal\\a\0b", 18), S::NoFolder, "", "", -1},
        {"::", S::NoFolder, "", "", -1},
        {"::{bad}", S::NoFolder, "", "", -1},
        {"::" + myComputer + "x", S::NoFolder, "", "", -1},
        {"::" + myComputer.substr(0, 37) + "\\C:", S::NoFolder, "", "", -1},
        {"::" + std::string(100000, '{'), S::NoFolder, "", "", -1},
        {"shell:::", S::NoFolder, "", "", -1},
    };
    for (const auto& c : cases) {
        for (const TDesignatorRules* rules : {&menu, &tray}) {
            const TDesignatorPlan plan = PlanDesignator(c.designator, *rules, kUser);
            const std::string what =
                (rules == &menu ? "larkspin: " : "nimbeck: ") + c.designator.substr(0, 60);
            EXPECT_EQ(plan.Step, c.step) << what;
            EXPECT_EQ(plan.Text, c.text) << what;
            EXPECT_EQ(plan.Below, c.below) << what;
            EXPECT_EQ(plan.LegacyNumber, c.legacy) << what;
            EXPECT_EQ(plan.ListMustBeValid, c.step != S::NoFolder) << what;
            EXPECT_EQ(plan.Expanded, "") << what;
            EXPECT_EQ(HandOnDesignator(plan, "AB"), c.designator) << what;
        }
    }
}

// A path's "%NAME%" parts: expanded for the step, unless the path exists as written
// (the resolver decides that); handed on as written, so larkspin expands it itself.
TEST(Designator, PlanForPathsWithVariables) {
    const TDesignatorRules menu = MenuRootRules("C:\\Progs\\larkspin.exe");
    const TDesignatorRules tray = TrayEntryRules("D:\\Lists\\nimbeck.lst");
    using S = TResolveStep;
    const struct {
        const TDesignatorRules& rules;
        std::string designator;
        TResolveStep step;
        std::string text;
        std::string expanded;
    } cases[] = {
        {menu, "%USERPROFILE%\\Desktop", S::ParseShellFolder, "%USERPROFILE%\\Desktop\\",
         "C:\\Users\\Me\\Desktop\\"},
        {tray, "%USERPROFILE%\\Desktop", S::TestFolder, "%USERPROFILE%\\Desktop", "C:\\Users\\Me\\Desktop"},
        {menu, "%USERPROFILE%", S::ParseShellFolder, "%USERPROFILE%\\", "C:\\Users\\Me\\"},
        {menu, "%x%\\", S::ParseShellFolder, "%x%\\", "Other\\"},
        {tray, "%USERPROFILE%\\%BLANK%", S::TestFolder, "%USERPROFILE%\\%BLANK%", "C:\\Users\\Me\\My Folder"},
        // Nothing to expand: no second text.
        {menu, "%UNDEFINED%\\Desktop", S::ParseShellFolder, "%UNDEFINED%\\Desktop\\", ""},
        {tray, "%UNDEFINED%\\Desktop", S::TestFolder, "%UNDEFINED%\\Desktop", ""},
        {tray, "C:\\100%", S::TestFolder, "C:\\100%", ""},
        {tray, "C:\\Data", S::TestFolder, "C:\\Data", ""},
        {menu, "", S::ParseShellFolder, "C:\\Progs\\", ""},
    };
    for (const auto& c : cases) {
        const TDesignatorPlan plan = PlanDesignator(c.designator, c.rules, kUser);
        const char* program = &c.rules == &menu ? "larkspin" : "nimbeck";
        EXPECT_EQ(plan.Step, c.step) << program << ": " << c.designator;
        EXPECT_EQ(plan.Text, c.text) << program << ": " << c.designator;
        EXPECT_EQ(plan.Expanded, c.expanded) << program << ": " << c.designator;
        EXPECT_EQ(HandOnDesignator(plan, "AB"), c.designator) << program << ": " << c.designator;
    }
    // Without an environment, and when the expansion would be longer than any path, the
    // path stays as written.
    EXPECT_EQ(PlanDesignator("%USERPROFILE%", tray).Expanded, "");
    const TVariableLookup huge = Environment({{"HUGE", std::string(40000, 'h')}});
    EXPECT_EQ(PlanDesignator("%HUGE%\\%HUGE%\\%HUGE%", tray, huge).Expanded, "");
    EXPECT_EQ(PlanDesignator("%HUGE%\\%HUGE%", tray, huge).Expanded.size(), 80001u);
}
