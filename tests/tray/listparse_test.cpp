// The in-memory reading of a list's text (natively and under Wine): the measured rules of
// the profile functions (listrules.h, which the test under Wine holds the system to as
// well), and lists far larger than anyone writes.
#include "listparse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listrules.h"
#include "utf.h"

namespace {

std::wstring W(const std::string& utf8) { return Utf8ToWide(utf8); }

TEST(ListText, ValuesByTheMeasuredRules) {
    for (const listrules::ValueCase& c : listrules::ValueCases()) {
        SCOPED_TRACE(c.what);
        const TListText text(W(c.text));
        for (const listrules::Lookup& l : c.lookups) {
            EXPECT_EQ(WideToUtf8(text.Value(W(l.section), W(l.key), W(l.defaultValue), l.bufferChars)),
                      l.expected)
                << "[" << l.section << "] " << l.key << " (default " << l.defaultValue.substr(0, 20)
                << ", room " << l.bufferChars << ")";
        }
    }
}

TEST(ListText, SectionNamesByTheMeasuredRules) {
    for (const listrules::SectionsCase& c : listrules::SectionsCases()) {
        EXPECT_EQ(TListText(W(c.text)).SectionNames(c.bufferChars), W(c.expected)) << c.what;
    }
}

// Thousands of sections in no order: each found by its name in any ASCII case, the first
// of a name given twice.
TEST(ListText, ManySections) {
    std::string text;
    const int count = 5000;
    for (int i = 0; i < count; ++i) {
        const int n = (i * 7919) % count;  // every number once, scattered
        text += "[Section" + std::to_string(n) + "]\r\nHint=" + std::to_string(n) + "\r\n";
    }
    text += "[section17]\r\nHint=second\r\n";
    const TListText list(W(text));
    for (int n = 0; n < count; n += 7) {
        EXPECT_EQ(list.Value(W("SECTION" + std::to_string(n)), L"hint", L"-", 2048), W(std::to_string(n)));
    }
    EXPECT_EQ(list.Value(L"section17", L"Hint", L"-", 2048), L"17");
    EXPECT_EQ(list.Value(L"Section5000", L"Hint", L"-", 2048), L"-");
}

// A large section listed again and again (each time under its own name, so each listing
// reads the first): every key asked for is searched once, not once per listing.
TEST(ListText, OneLargeSectionListedManyTimes) {
    std::string text = "[a]\r\n";
    for (int i = 0; i < 100000; ++i) text += "k" + std::to_string(i) + "=v\r\n";
    text += "Hint=found\r\n";
    for (int i = 0; i < 8000; ++i) text += "[a]\r\n";
    const TListText list(W(text));
    const std::wstring names = list.SectionNames(16384);
    std::size_t listed = 0;
    for (std::size_t pos = 0; pos < names.size(); pos = names.find(L'\0', pos) + 1) {
        ++listed;
        for (const wchar_t* key : {L"Type", L"IconFile", L"IconIndex", L"Parameter", L"Filename"}) {
            ASSERT_EQ(list.Value(L"a", key, L"-", 2048), L"-");
        }
        ASSERT_EQ(list.Value(L"a", L"Hint", L"-", 2048), L"found");
    }
    EXPECT_EQ(listed, 8001u);
}

}  // namespace
