// The list file read in its four encodings (UTF-16 LE, UTF-8 with and without byte
// order mark, the system code page), against the way it has always been read: the
// 8-bit profile functions on the code-page file, 16,384 bytes of section names and
// 2,048 characters per value. One table of texts and keys; every text that the code
// page can hold is read both ways and must come out the same.
#include "listfile.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "test_files.h"
#include "traycore.h"
#include "utf.h"

namespace {

const char kNone[] = "<none>";  // the default of every lookup: shows a missing key

enum class Saved { CodePage, Utf8, Utf8Bom, Utf16Le };
const Saved kAllEncodings[] = {Saved::CodePage, Saved::Utf8, Saved::Utf8Bom, Saved::Utf16Le};

const char* Name(Saved saved) {
    switch (saved) {
        case Saved::CodePage:
            return "code page";
        case Saved::Utf8:
            return "UTF-8";
        case Saved::Utf8Bom:
            return "UTF-8 with BOM";
        case Saved::Utf16Le:
            return "UTF-16 LE";
    }
    return "?";
}

// The text in the system's code page; false when one of its characters has no place there.
bool ToCodePage(const std::string& utf8, std::string& bytes) {
    const std::wstring wide = Utf8ToWide(utf8);
    bytes.clear();
    if (wide.empty()) return true;
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
    bytes.assign(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), &bytes[0],
                        size, nullptr, &lossy);
    return !lossy;
}

std::string FromCodePage(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], size);
    return WideToUtf8(wide);
}

// The file's bytes for a text given in UTF-8; false when the encoding can't hold it.
bool Encode(const std::string& utf8, Saved saved, std::string& bytes) {
    switch (saved) {
        case Saved::CodePage:
            return ToCodePage(utf8, bytes);
        case Saved::Utf8:
            bytes = utf8;
            return true;
        case Saved::Utf8Bom:
            bytes = "\xEF\xBB\xBF" + utf8;
            return true;
        case Saved::Utf16Le:
            bytes = "\xFF\xFE";
            for (const wchar_t unit : Utf8ToWide(utf8)) {
                bytes += static_cast<char>(static_cast<std::uint32_t>(unit) & 0xFF);
                bytes += static_cast<char>((static_cast<std::uint32_t>(unit) >> 8) & 0xFF);
            }
            return true;
    }
    return false;
}

// Today's reading, exactly as the list reader has done it: the 8-bit profile functions
// on the code-page file, names and values in the code page (turned into UTF-8 here to
// compare). The path is ASCII.
TStringArray OldSections(const std::string& path) {
    std::vector<char> buffer(16384);
    const DWORD length =
        GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer.data(), 16384, path.c_str());
    TStringArray names = SplitSectionNames(buffer.data(), length < 16384 ? length : 16384);
    for (std::string& name : names) name = FromCodePage(name);
    return names;
}

std::string OldValue(const std::string& path, const std::string& section, const std::string& key) {
    std::string cpSection;
    std::string cpKey;
    std::string cpDefault;
    ToCodePage(section, cpSection);
    ToCodePage(key, cpKey);
    ToCodePage(kNone, cpDefault);
    std::vector<char> buffer(2048);
    const DWORD length = GetPrivateProfileStringA(cpSection.c_str(), cpKey.c_str(), cpDefault.c_str(),
                                                  buffer.data(), 2048, path.c_str());
    return FromCodePage(std::string(buffer.data(), length < 2048 ? length : 2047));
}

struct Lookup {
    std::string section;
    std::string key;
    const char* expected;  // nullptr: only the agreement of all readings is checked
};

struct ListCase {
    const char* what;
    std::string text;  // UTF-8
    std::vector<std::string> sections;
    std::vector<Lookup> lookups;
};

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// Many sections named stem and four digits: with a stem of 27 characters, 31 characters
// each, more than the names' buffer holds.
std::string ManySections(const std::string& stem, int count, std::vector<std::string>* names) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char number[8];
        wsprintfA(number, "%04d", i);
        const std::string name = stem + number;
        if (names != nullptr) names->push_back(name);
        text += "[" + name + "]\r\nHint=" + number + "\r\n";
    }
    return text;
}

const std::vector<ListCase>& Cases() {
    static const std::vector<ListCase> cases = [] {
        std::vector<ListCase> all;
        all.push_back({"the profile rules, ASCII",
                       "; a comment before any section\r\n"
                       "Loose=outside any section\r\n"
                       "[First]\r\n"
                       "Type = app \r\n"
                       "\tFilename\t=\tnotepad.exe\t\r\n"
                       "Parameter=\"  quoted blanks  \"\r\n"
                       "Hint='single'\r\n"
                       "IconFile=\"unmatched\r\n"
                       "IconIndex=7 ; not a comment\r\n"
                       "Hint=a second Hint is not read\r\n"
                       "Empty=\r\n"
                       "NoEquals\r\n"
                       "; Filename=commented out\r\n"
                       "\r\n"
                       "[ Spaced ]\r\n"
                       "Hint=spaced section\r\n"
                       "[second]\r\n"
                       "hint=lower-case section and key\r\n"
                       "[First]\r\n"
                       "Hint=a second First is not read\r\n"
                       "Other=nor this\r\n"
                       "[Last]after\r\n"
                       "Hint=text after the bracket\r\n"
                       "[Unix]\n"
                       "Hint=line feeds only\n"
                       "Type=lk\n",
                       {"First", "Spaced", "second", "First", "Last", "Unix"},
                       {{"First", "Type", "app"},
                        {"first", "TYPE", "app"},
                        {"First", "Filename", "notepad.exe"},
                        {"First", "Parameter", "  quoted blanks  "},
                        {"First", "Hint", "single"},
                        {"First", "IconFile", "\"unmatched"},
                        {"First", "IconIndex", "7 ; not a comment"},
                        {"First", "Empty", ""},
                        {"First", "Missing", kNone},
                        {"First", "Other", kNone},
                        {"First", "NoEquals", nullptr},
                        {"First", "; Filename", nullptr},
                        {"Second", "Hint", "lower-case section and key"},
                        {"Spaced", "Hint", "spaced section"},
                        {" Spaced ", "Hint", nullptr},
                        {"Last", "Hint", "text after the bracket"},
                        {"Unix", "Hint", "line feeds only"},
                        {"Unix", "Type", "lk"},
                        {"", "Loose", nullptr},
                        {"Nowhere", "Hint", kNone}}});
        all.push_back({"letters of the code page",
                       "[B\u00fcro]\r\n"
                       "Hint=Gr\u00fc\u00dfe aus dem B\u00fcro \u20ac \u201cquoted\u201d\r\n"
                       "Parameter=C:\\Daten\\Caf\u00e9 r\u00e9sum\u00e9\r\n"
                       "\u00c4nderung=key outside ASCII\r\n"
                       "[\u00c4\u00d6\u00dc]\r\n"
                       "Hint= \u00e0 la carte \r\n"
                       "[Ende]\r\n",
                       {"B\u00fcro", "\u00c4\u00d6\u00dc", "Ende"},
                       {{"B\u00fcro", "Hint", "Gr\u00fc\u00dfe aus dem B\u00fcro \u20ac \u201cquoted\u201d"},
                        {"b\u00fcro", "Parameter", "C:\\Daten\\Caf\u00e9 r\u00e9sum\u00e9"},
                        {"B\u00fcro", "\u00c4nderung", "key outside ASCII"},
                        {"B\u00dcRO", "Hint", nullptr},
                        {"B\u00fcro", "\u00e4nderung", nullptr},
                        {"\u00c4\u00d6\u00dc", "Hint", "\u00e0 la carte"},
                        {"Ende", "Hint", kNone}}});
        all.push_back(
            {"values beyond 2,047 characters",
             "[Long]\r\nHint=" + std::string(3000, 'h') + "\r\nParameter=" + std::string(2040, 'a') +
                 Repeat("\u00e9", 10) + "\r\nFilename=" + std::string(2047, 'f') + "\r\n",
             {"Long"},
             {{"Long", "Hint", nullptr}, {"Long", "Parameter", nullptr}, {"Long", "Filename", nullptr}}});
        std::vector<std::string> names;
        std::string many = ManySections("Section_abcdefghijklmnopqr_", 700, &names);
        all.push_back({"section names beyond the buffer",
                       many,
                       {},
                       {{names[0], "Hint", "0000"}, {names[699], "Hint", "0699"}}});
        std::string umlauts = ManySections("Gr\u00f6\u00dfe_abcdefghijklmnopqrst_", 700, nullptr);
        all.push_back({"names outside ASCII beyond the buffer", umlauts, {}, {}});
        all.push_back({"an empty file", "", {}, {{"Any", "Hint", kNone}}});
        all.push_back(
            {"scripts the code page lacks",
             "[\u6771\u4eac]\r\n"
             "Hint=\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600 "
             "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\r\n"
             "Parameter=C:\\data\\\u6771\u4eac\r\n"
             "Filename=\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\\tool.exe\r\n"
             "IconFile=\"C:\\data\\\U0001F600 smile.ico\"\r\n"
             "[\u041f\u0440\u0438\u0432\u0435\u0442]\r\n"
             "Hint= \u05e9\u05dc\u05d5\u05dd \r\n"
             "[\U0001F600]\r\n"
             "Type=app\r\n",
             {"\u6771\u4eac", "\u041f\u0440\u0438\u0432\u0435\u0442", "\U0001F600"},
             {{"\u6771\u4eac", "Hint",
               "\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600 "
               "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
              {"\u6771\u4eac", "Parameter", "C:\\data\\\u6771\u4eac"},
              {"\u6771\u4eac", "Filename", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\\tool.exe"},
              {"\u6771\u4eac", "IconFile", "C:\\data\\\U0001F600 smile.ico"},
              {"\u041f\u0440\u0438\u0432\u0435\u0442", "Hint", "\u05e9\u05dc\u05d5\u05dd"},
              {"\u041f\u0420\u0418\u0412\u0415\u0422", "Hint", nullptr},
              {"\U0001F600", "Type", "app"},
              {"\U0001F600", "Hint", kNone}}});
        all.push_back({"a value cut inside a character",
                       "[Cut]\r\nHint=" + std::string(2046, 'a') +
                           "\U0001F600b\r\nParameter=" + std::string(2045, 'p') + "\U0001F600b\r\n",
                       {"Cut"},
                       {{"Cut", "Hint", nullptr}, {"Cut", "Parameter", nullptr}}});
        return all;
    }();
    return cases;
}

// The keys the list reader asks for, and every key a case names.
std::vector<std::string> KeysOf(const ListCase& c) {
    std::vector<std::string> keys = {"Type", "IconFile", "IconIndex", "Parameter", "Filename", "Hint"};
    for (const Lookup& lookup : c.lookups) {
        if (std::find(keys.begin(), keys.end(), lookup.key) == keys.end()) keys.push_back(lookup.key);
    }
    return keys;
}

// The sections read (the first and last twenty of a long list), those a case names, and
// one that is missing.
std::vector<std::string> SectionsOf(const ListCase& c, const TStringArray& read) {
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (i < 20 || i + 20 >= read.size()) sections.push_back(read[i]);
    }
    for (const Lookup& lookup : c.lookups) sections.push_back(lookup.section);
    sections.push_back("Nope");
    return sections;
}

class ListFileTest : public ::testing::Test {
protected:
    const TempFolder temp_{"listfile"};
    const std::string folder_ = temp_.Path() + "\\";
};

// The copies of UTF-8 files in the temporary folder.
int CopiesInTemporaryFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((std::wstring(temp) + L"nbk*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

}  // namespace

TEST_F(ListFileTest, SameKeysAndValuesInEveryEncoding) {
    ASSERT_EQ(GetACP(), 1252u) << "the table's code-page letters are those of the Western code page";
    int caseNumber = 0;
    for (const ListCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        ++caseNumber;
        // What the UTF-16 file gives is the reference for every other reading.
        const std::string utf16Path = folder_ + "case" + std::to_string(caseNumber) + "_utf16.lst";
        std::string bytes;
        ASSERT_TRUE(Encode(c.text, Saved::Utf16Le, bytes));
        WriteFileBytes(utf16Path, bytes);
        const TListFile reference(utf16Path);
        const TStringArray sections = reference.ReadSections();
        if (!c.sections.empty()) {
            EXPECT_EQ(sections, c.sections);
        }

        for (const Saved saved : kAllEncodings) {
            SCOPED_TRACE(Name(saved));
            if (!Encode(c.text, saved, bytes)) continue;  // the code page can't hold this text
            const std::string path = folder_ + "case" + std::to_string(caseNumber) + "_" +
                                     std::to_string(static_cast<int>(saved)) + ".lst";
            WriteFileBytes(path, bytes);
            const TListFile list(path);
            const bool ascii = !HasNonAscii(c.text);
            switch (saved) {
                case Saved::CodePage:
                    EXPECT_EQ(list.Encoding(), TListEncoding::CodePage);
                    break;
                case Saved::Utf8:
                    EXPECT_EQ(list.Encoding(), ascii ? TListEncoding::CodePage : TListEncoding::Utf8);
                    break;
                case Saved::Utf8Bom:
                    EXPECT_EQ(list.Encoding(), TListEncoding::Utf8Bom);
                    break;
                case Saved::Utf16Le:
                    EXPECT_EQ(list.Encoding(), TListEncoding::Utf16Le);
                    break;
            }
            EXPECT_EQ(list.ReadSections(), sections);
            for (const Lookup& lookup : c.lookups) {
                if (lookup.expected == nullptr) continue;
                EXPECT_EQ(list.ReadString(lookup.section, lookup.key, kNone), lookup.expected)
                    << lookup.section << "/" << lookup.key;
            }
            const bool old = saved == Saved::CodePage;
            if (old) {
                EXPECT_EQ(OldSections(path), sections) << "today's reading of the code-page file";
            }
            for (const std::string& section : SectionsOf(c, sections)) {
                for (const std::string& key : KeysOf(c)) {
                    const std::string value = list.ReadString(section, key, kNone);
                    ASSERT_EQ(value, reference.ReadString(section, key, kNone)) << section << "/" << key;
                    if (old) {
                        ASSERT_EQ(OldValue(path, section, key), value)
                            << "today's reading: " << section << "/" << key;
                    }
                }
            }
        }
    }
}

// The figures behind the table's limits, as the system gives them here.
TEST_F(ListFileTest, Limits) {
    const std::string path = folder_ + "limits.lst";
    std::vector<std::string> names;
    const std::string text = ManySections("Section_abcdefghijklmnopqr_", 700, &names) +
                             "[Long]\r\nHint=" + std::string(3000, 'h') +
                             "\r\nCut=" + std::string(2046, 'a') + "\u00e9\r\n";
    for (const Saved saved : kAllEncodings) {
        SCOPED_TRACE(Name(saved));
        std::string bytes;
        ASSERT_TRUE(Encode(text, saved, bytes));
        WriteFileBytes(path, bytes);
        const TListFile list(path);
        // 32 units a name with its zero: the names whose zero lies inside the returned
        // 16,382 (the buffer less two) are seen, none cut short.
        const TStringArray sections = list.ReadSections();
        ASSERT_EQ(sections.size(), 511u);
        EXPECT_EQ(sections.back(), names[510]);
        // A section beyond the buffer is still there to be read by name.
        EXPECT_EQ(list.ReadString("Long", "Hint", kNone), std::string(2047, 'h'));
        EXPECT_EQ(list.ReadString(names[699], "Hint", kNone), "0699");
        EXPECT_EQ(list.ReadString("Long", "Cut", kNone), std::string(2046, 'a') + "\u00e9");
    }
    // 2,047 units would end with the first half of an emoji: that half goes.
    for (const Saved saved : {Saved::Utf8, Saved::Utf8Bom, Saved::Utf16Le}) {
        SCOPED_TRACE(Name(saved));
        std::string bytes;
        ASSERT_TRUE(Encode("[Long]\r\nCut=" + std::string(2046, 'a') + "\U0001F600b\r\n", saved, bytes));
        WriteFileBytes(path, bytes);
        const TListFile list(path);
        EXPECT_EQ(list.ReadString("Long", "Cut", kNone), std::string(2046, 'a'));
    }
}

TEST_F(ListFileTest, MissingFile) {
    const TListFile list(folder_ + "absent.lst");
    EXPECT_EQ(list.Encoding(), TListEncoding::CodePage);
    EXPECT_FALSE(list.ReadsCopy());
    EXPECT_TRUE(list.ReadSections().empty());
    EXPECT_EQ(list.ReadString("Any", "Type", "lk"), "lk");
}

// Bytes that decide the encoding on their own, and what each reading gives.
TEST_F(ListFileTest, EncodingFromTheBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        TListEncoding encoding;
        std::string hint;  // UTF-8
    };
    const Case cases[] = {
        {"code page", "[a]\r\nHint=B\xFCro\r\n", TListEncoding::CodePage, "B\u00fcro"},
        {"UTF-8", "[a]\r\nHint=B\xC3\xBCro\r\n", TListEncoding::Utf8, "B\u00fcro"},
        // Code-page text that is well-formed UTF-8 by chance reads as UTF-8.
        {"code page that is UTF-8 by chance", "[a]\r\nHint=\xC3\xBC\r\n", TListEncoding::Utf8, "\u00fc"},
        {"code page after UTF-8", "[a]\r\nHint=\xC3\xBC \xFC\r\n", TListEncoding::CodePage,
         "\u00c3\u00bc \u00fc"},
        // A UTF-8 file with a byte order mark stays UTF-8; a stray byte becomes its
        // Western character.
        {"UTF-8 mark, a stray byte", "\xEF\xBB\xBF[a]\r\nHint=B\xFCro \xE2\x82\xAC\r\n",
         TListEncoding::Utf8Bom, "B\u00fcro \u20ac"},
        {"UTF-16, a surrogate without its partner",
         std::string("\xFF\xFE[\0a\0]\0\r\0\n\0H\0i\0n\0t\0=\0x\0\x00\xD8y\0", 28), TListEncoding::Utf16Le,
         "x\xED\xA0\x80y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder_ + "bytes.lst";
        WriteFileBytes(path, c.bytes);
        const TListFile list(path);
        EXPECT_EQ(list.Encoding(), c.encoding);
        EXPECT_EQ(list.ReadSections(), TStringArray{"a"});
        const std::string hint = list.ReadString("a", "Hint", kNone);
        EXPECT_EQ(hint, c.hint);
        // A name that came with a lone surrogate goes back to the system as it came.
        EXPECT_EQ(WideToUtf8(Utf8ToWide(hint)), hint);
    }
}

// The copy lives while the file is open and no longer; a changed file is read anew,
// also when its copy gets the name of an earlier one.
TEST_F(ListFileTest, CopyMadeAndRemoved) {
    const int before = CopiesInTemporaryFolder();
    const std::string path = folder_ + "nimbeck.lst";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string hint = "B\u00fcro " + std::to_string(round);
        for (const Saved saved : kAllEncodings) {
            SCOPED_TRACE(Name(saved));
            std::string bytes;
            ASSERT_TRUE(Encode("[a]\r\nHint=" + hint + "\r\n", saved, bytes));
            WriteFileBytes(path, bytes);
            {
                const TListFile list(path);
                const bool copied = saved == Saved::Utf8 || saved == Saved::Utf8Bom;
                EXPECT_EQ(list.ReadsCopy(), copied);
                EXPECT_EQ(CopiesInTemporaryFolder(), before + (copied ? 1 : 0));
                EXPECT_EQ(list.ReadString("a", "Hint", kNone), hint);
            }
            EXPECT_EQ(CopiesInTemporaryFolder(), before);
        }
    }
}

// With no temporary folder to hold a copy, a UTF-8 file is read as the system reads it:
// in the code page, as before.
TEST_F(ListFileTest, NoCopyPossible) {
    const std::string path = folder_ + "nimbeck.lst";
    WriteFileBytes(path, "[a]\r\nHint=B\xC3\xBCro\r\n");
    wchar_t tmp[MAX_PATH + 1] = {};
    wchar_t tempVar[MAX_PATH + 1] = {};
    GetEnvironmentVariableW(L"TMP", tmp, MAX_PATH + 1);
    GetEnvironmentVariableW(L"TEMP", tempVar, MAX_PATH + 1);
    SetEnvironmentVariableW(L"TMP", L"C:\\no such folder");
    SetEnvironmentVariableW(L"TEMP", L"C:\\no such folder");
    {
        const TListFile list(path);
        EXPECT_EQ(list.Encoding(), TListEncoding::Utf8);
        EXPECT_FALSE(list.ReadsCopy());
        EXPECT_EQ(list.ReadSections(), TStringArray{"a"});
        EXPECT_EQ(list.ReadString("a", "Hint", kNone), "B\u00c3\u00bcro");
    }
    SetEnvironmentVariableW(L"TMP", tmp);
    SetEnvironmentVariableW(L"TEMP", tempVar);
}

// The list file itself may lie in a folder whose name the code page can't hold.
TEST_F(ListFileTest, PathOutsideTheCodePage) {
    const std::string folder = folder_ + "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \U0001F600\\";
    ASSERT_TRUE(CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr));
    for (const Saved saved : kAllEncodings) {
        SCOPED_TRACE(Name(saved));
        std::string bytes;
        ASSERT_TRUE(Encode("[\u00c4]\r\nHint=\u00fc\r\n", saved, bytes));
        WriteFileBytes(folder + "nimbeck.lst", bytes);
        const TListFile list(folder + "nimbeck.lst");
        EXPECT_EQ(list.ReadSections(), TStringArray{"\u00c4"});
        EXPECT_EQ(list.ReadString("\u00c4", "Hint", kNone), "\u00fc");
    }
}
