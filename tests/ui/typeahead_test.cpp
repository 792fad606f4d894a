// Type-to-select: prefixes, timing, cycling, the single-match rule and access keys, over
// a menu of look-alike names.
#include "typeahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const TTypedAction kIgnore = TTypedAction::Ignore;
const TTypedAction kSelect = TTypedAction::Select;
const TTypedAction kExecute = TTypedAction::Execute;

// The look-alike folder as the menu shows it, "(Leer)" standing in for any item that
// can't be chosen.
std::vector<TTypedItem> LookAlikes() {
    return {
        {u"Apple", true},               // 0
        {u"apricot", true},             // 1
        {u"Banana", true},              // 2
        {u"\u00C9COLE", true},          // 3 ÉCOLE
        {u"\u00E9cole", true},          // 4 école
        {u"net", true},                 // 5
        {u"network", true},             // 6
        {u"notepad.exe", true},         // 7
        {u"-", false},                  // 8 a separator line
        {u"(Leer)", false},             // 9 disabled
        {u"\u0436\u0443\u043A", true},  // 10 жук
        {u"Tom && Jerry", true},        // 11 a literal "&"
    };
}

// One key press: the character and the milliseconds since the one before.
struct Press {
    char16_t typed;
    std::uint32_t after;
};

const std::uint32_t kQuick = 150;
const std::uint32_t kPause = TTypeAhead::kTypingPause + 1;

struct Case {
    const char* name;
    int current;                 // selected item before the first key
    std::vector<Press> presses;  // the selection follows each answer
    TTypedAction action;         // the last key's answer
    int index;
};

TEST(TypeAhead, LookAlikeTable) {
    const Case cases[] = {
        {"a selects the first of several", -1, {{u'a', 0}}, kSelect, 0},
        {"A is a too", -1, {{u'A', 0}}, kSelect, 0},
        {"a again after a pause cycles", -1, {{u'a', 0}, {u'a', kPause}}, kSelect, 1},
        {"cycling wraps round", -1, {{u'a', 0}, {u'a', kPause}, {u'a', kPause}}, kSelect, 0},
        {"next after the selected item", 6, {{u'a', 0}}, kSelect, 0},
        {"one match is chosen", -1, {{u'b', 0}}, kExecute, 2},
        {"no goes past network", -1, {{u'n', 0}, {u'o', kQuick}}, kSelect, 7},
        {"ne stays on net", -1, {{u'n', 0}, {u'e', kQuick}}, kSelect, 5},
        {"netw goes on to network",
         -1,
         {{u'n', 0}, {u'e', kQuick}, {u't', kQuick}, {u'w', kQuick}},
         kSelect,
         6},
        {"a longer prefix only selects", -1, {{u'n', 0}, {u'o', kQuick}, {u't', kQuick}}, kSelect, 7},
        {"a pause starts a new prefix", -1, {{u'n', 0}, {u'o', kPause}}, kIgnore, -1},
        {"n after a pause cycles from net", -1, {{u'n', 0}, {u'n', kPause}}, kSelect, 6},
        {"nn quickly cycles as well", -1, {{u'n', 0}, {u'n', kQuick}}, kSelect, 6},
        {"nnn quickly goes on", -1, {{u'n', 0}, {u'n', kQuick}, {u'n', kQuick}}, kSelect, 7},
        {"\u00C9 finds ecole's upper and lower case", -1, {{u'\u00C9', 0}}, kSelect, 3},
        {"\u00E9 again cycles to the other", -1, {{u'\u00E9', 0}, {u'\u00E9', kPause}}, kSelect, 4},
        {"e is not \u00E9", -1, {{u'e', 0}}, kIgnore, -1},
        {"\u0416 finds the beetle", -1, {{u'\u0416', 0}}, kExecute, 10},
        {"the empty marker is never selected", -1, {{u'(', 0}}, kIgnore, -1},
        {"nor is a separator", -1, {{u'-', 0}}, kIgnore, -1},
        {"a literal & in a caption",
         -1,
         {{u'T', 0}, {u'o', kQuick}, {u'm', kQuick}, {u' ', kQuick}, {u'&', kQuick}},
         kSelect,
         11},
        {"control characters are the menu's", -1, {{u'\r', 0}}, kIgnore, -1},
        {"nothing matches", -1, {{u'q', 0}}, kIgnore, -1},
    };
    for (const Case& c : cases) {
        TTypeAhead typing;
        const std::vector<TTypedItem> items = LookAlikes();
        int current = c.current;
        std::uint32_t time = 5000;
        TTypedAnswer answer;
        for (const Press& press : c.presses) {
            time += press.after;
            answer = typing.Type(1, press.typed, time, current, items);
            if (answer.Action != kIgnore) current = answer.Index;
        }
        EXPECT_EQ(answer.Action, c.action) << c.name;
        EXPECT_EQ(answer.Index, c.index) << c.name;
    }
}

// A character typed in another menu (a submenu that opened) starts a new prefix there;
// the clock may wrap between two keys.
TEST(TypeAhead, MenusAndClock) {
    const std::vector<TTypedItem> items = LookAlikes();
    TTypeAhead typing;
    EXPECT_EQ(typing.Type(1, u'n', 100, -1, items).Index, 5);
    EXPECT_EQ(typing.Type(2, u'o', 150, -1, items).Action, kIgnore);  // "o" alone, in menu 2
    EXPECT_EQ(typing.Prefix(), u"o");

    TTypeAhead wrapping;
    EXPECT_EQ(wrapping.Type(1, u'n', 0xFFFFFF00u, -1, items).Index, 5);
    EXPECT_EQ(wrapping.Type(1, u'o', 0x00000010u, 5, items).Index, 7);  // 0x110 ms later

    TTypeAhead reset;
    reset.Type(1, u'n', 0, -1, items);
    reset.Reset();
    EXPECT_EQ(reset.Type(1, u'o', 10, 5, items).Action, kIgnore);
}

// Access keys keep their meaning: they come before the captions' first letters.
TEST(TypeAhead, AccessKeysComeFirst) {
    const std::vector<TTypedItem> items = {{u"Open", true},
                                           {u"E&xplore", true},
                                           {u"&Open again", true},
                                           {u"Ope&n", true},
                                           {u"Odd && &end", true}};
    const struct {
        char16_t typed;
        int index;
    } cases[] = {
        {u'x', 1},             // the only item with that key
        {u'X', 1}, {u'o', 2},  // "&Open again" has it; "Open" merely starts with it
        {u'n', 3}, {u'e', 4},  // item 4's key, although "E&xplore" starts with it
    };
    for (const auto& c : cases) {
        TTypeAhead typing;
        const TTypedAnswer answer = typing.Type(1, c.typed, 0, -1, items);
        EXPECT_EQ(answer.Action, kExecute) << char(c.typed);
        EXPECT_EQ(answer.Index, c.index) << char(c.typed);
    }
    // Two items with one key are cycled through, from the selected one on.
    const std::vector<TTypedItem> twice = {{u"&Copy", true}, {u"Cut", true}, {u"&Cancel", true}};
    TTypeAhead cycling;
    EXPECT_EQ(cycling.Type(1, u'c', 0, 0, twice).Index, 2);
    cycling.Reset();
    EXPECT_EQ(cycling.Type(1, u'c', 0, 2, twice).Index, 0);
}

TEST(TypeAhead, EmptyMenuAndStaleSelection) {
    TTypeAhead typing;
    EXPECT_EQ(typing.Type(1, u'a', 0, -1, {}).Action, kIgnore);
    const std::vector<TTypedItem> one = {{u"(Leer)", false}};
    typing.Reset();
    EXPECT_EQ(typing.Type(1, u'(', 0, 0, one).Action, kIgnore);
    typing.Reset();
    EXPECT_EQ(typing.Type(1, u'l', 0, 0, one).Action, kIgnore);
    // A selection index beyond the items counts as none.
    typing.Reset();
    EXPECT_EQ(typing.Type(1, u'a', 0, 99, LookAlikes()).Index, 0);
}

TEST(ShownCaption, Table) {
    const struct {
        std::u16string caption, shown;
        char16_t key;
    } cases[] = {
        {u"", u"", 0},
        {u"Open", u"Open", 0},
        {u"&Open", u"Open", u'O'},
        {u"A && B", u"A & B", 0},
        {u"A && &B", u"A & B", u'B'},
        {u"Trailing&", u"Trailing", 0},
        {u"&&&X", u"&X", u'X'},
        {u"&\u00C9cole", u"\u00C9cole", u'\u00C9'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownCaption(c.caption), c.shown);
        EXPECT_EQ(CaptionAccessKey(c.caption), c.key);
    }
}

TEST(SimpleStartsWithNoCase, Table) {
    const struct {
        std::u16string text, prefix;
        bool starts;
    } cases[] = {
        {u"Apple", u"ap", true},
        {u"Apple", u"APPLE", true},
        {u"Apple", u"Apples", false},
        {u"\u00E9cole", u"\u00C9", true},          // é, É
        {u"\u00FFes", u"\u0178", true},            // ÿ, Ÿ
        {u"\u0153uvre", u"\u0152", true},          // œ, Œ (Latin Extended-A, even start)
        {u"\u017Ea", u"\u017D", true},             // ž, Ž (odd start)
        {u"\u0436\u0443\u043A", u"\u0416", true},  // жук, Ж
        {u"\u0451\u0436", u"\u0401", true},        // ё, Ё
        {u"\u03C3\u03BF\u03C6\u03CC\u03C2", u"\u03A3\u039F\u03A6\u038C\u03A3", true},  // σοφός
        {u"\u00E9cole", u"e", false},                                                  // accents are not case
        {u"\u00F7", u"\u00D7", false},                                                 // ÷ is no letter
        {u"", u"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SimpleStartsWithNoCase(c.text, c.prefix), c.starts);
}

// item00000 ... item02999, as a folder of 3,000 files shows them.
std::vector<TTypedItem> ThreeThousand() {
    std::vector<TTypedItem> items;
    for (int k = 0; k < 3000; ++k) {
        char name[16];
        std::snprintf(name, sizeof(name), "item%05d", k);
        items.push_back({std::u16string(name, name + std::strlen(name)), true});
    }
    return items;
}

// The typing pause lies between the user's key presses. A menu that moves its selection
// item by item gets to each character late; the character still counts from its key.
TEST(TypeAhead, PauseIsMeasuredBetweenKeyPresses) {
    const struct {
        const char* name;
        std::uint32_t start;    // the clock at the first key press
        std::uint32_t gap;      // between two key presses
        std::uint32_t lastGap;  // before the last one
        std::uint32_t busy;     // the menu's work after each character before the next is handled
        bool pressesSeen;       // the key presses were told (KeyPressed)
        std::u16string prefix;  // after the last character
        TTypedAction action;    // its answer
        int index;
    } cases[] = {
        {"typed quickly, handled at once", 1000, 150, 150, 0, true, u"item02999", kSelect, 2999},
        {"typed quickly, handled slowly", 1000, 150, 150, 2500, true, u"item02999", kSelect, 2999},
        {"a pause before the last key", 1000, 150, 1200, 0, true, u"9", kIgnore, -1},
        {"a pause before the last key, handled slowly", 1000, 150, 1200, 2500, true, u"9", kIgnore, -1},
        {"no press seen: the clock times it", 1000, 150, 150, 0, false, u"item02999", kSelect, 2999},
        {"no press seen, handled slowly", 1000, 150, 150, 2500, false, u"9", kIgnore, -1},
        {"presses across the clock's wrap", 0xFFFFFF80u, 150, 150, 2500, true, u"item02999", kSelect, 2999},
    };
    const std::vector<TTypedItem> items = ThreeThousand();
    const std::u16string typed = u"item02999";
    for (const auto& c : cases) {
        std::uint32_t now = c.start;
        TTypeAhead typing(SimpleStartsWithNoCase, [&now] { return now; });
        std::uint32_t pressed = c.start;
        int current = -1;
        TTypedAnswer answer;
        for (std::size_t i = 0; i < typed.size(); ++i) {
            if (i > 0) {
                pressed += i + 1 == typed.size() ? c.lastGap : c.gap;
                // Handled once the menu is done with the one before, never before its key.
                const std::uint32_t free = now + c.busy;
                now = static_cast<std::int32_t>(free - pressed) > 0 ? free : pressed;
            }
            if (c.pressesSeen) typing.KeyPressed(pressed);
            answer = typing.Type(1, typed[i], current, items);
            if (answer.Action != kIgnore) current = answer.Index;
        }
        EXPECT_EQ(typing.Prefix(), c.prefix) << c.name;
        EXPECT_EQ(answer.Action, c.action) << c.name;
        EXPECT_EQ(answer.Index, c.index) << c.name;
    }
}

// A key press times one character: the next one with no press of its own is timed by
// the clock, and Reset forgets a press.
TEST(TypeAhead, AKeyPressTimesOneCharacter) {
    const std::vector<TTypedItem> items = LookAlikes();
    std::uint32_t now = 5000;
    TTypeAhead typing(SimpleStartsWithNoCase, [&now] { return now; });
    typing.KeyPressed(1000);
    EXPECT_EQ(typing.Type(1, u'n', -1, items).Index, 5);
    typing.KeyPressed(1100);
    EXPECT_EQ(typing.Type(1, u'o', 5, items).Index, 7);         // "no", 100 ms after "n"
    EXPECT_EQ(typing.Type(1, u'q', 7, items).Action, kIgnore);  // at 5000: a new "q"
    EXPECT_EQ(typing.Prefix(), u"q");

    typing.KeyPressed(100);
    typing.Reset();
    now = 5100;
    EXPECT_EQ(typing.Type(1, u'n', -1, items).Index, 5);
    now = 5200;
    EXPECT_EQ(typing.Type(1, u'e', 5, items).Index, 5);  // "ne", both by the clock
}

// The comparison is the caller's: here one that knows no case at all.
TEST(TypeAhead, ComparisonIsPassedIn) {
    TTypeAhead exact([](const std::u16string& text, const std::u16string& prefix) {
        return text.compare(0, prefix.size(), prefix) == 0;
    });
    const std::vector<TTypedItem> items = LookAlikes();
    EXPECT_EQ(exact.Type(1, u'A', 0, -1, items).Action, kExecute);  // only "Apple"
}

}  // namespace
