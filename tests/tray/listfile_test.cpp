// The list file read in its four encodings (UTF-16 LE, UTF-8 with and without byte
// order mark, the system code page), against the way it has always been read: the
// 8-bit profile functions on the code-page file, 16,384 bytes of section names and
// 2,048 characters per value. One table of texts and keys; every text that the code
// page can hold is read both ways and must come out the same. The in-memory reading of
// UTF-8 files is held to the profile functions unit for unit (the measured rules of
// listrules.h, and each of many characters as a blank, a letter and a name), and nothing
// is written anywhere while a list is read.
#include "listfile.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "apperror.h"
#include "handles.h"
#include "listparse.h"
#include "listrules.h"
#include "quotedinput.h"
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

// The UTF-16 LE file with byte order mark that holds text (UTF-16 units).
std::string Utf16File(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(static_cast<std::uint32_t>(unit) & 0xFF);
        bytes += static_cast<char>((static_cast<std::uint32_t>(unit) >> 8) & 0xFF);
    }
    return bytes;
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
            bytes = Utf16File(Utf8ToWide(utf8));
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
        // 546 names of 30 units with their zeros, and one more of 2, 3 or 4: the names
        // fit the buffer with two units to spare, or they don't and the last is not seen.
        for (int last = 2; last <= 4; ++last) {
            std::vector<std::string> filling;
            std::string text = ManySections("Fill_abcdefghijklmnopqrs_", 546, &filling);
            text += "[" + std::string(static_cast<std::size_t>(last - 1), 'z') + "]\r\nHint=last\r\n";
            if (last == 2) filling.push_back("z");
            all.push_back({last == 2 ? "names that just fit" : "names that just don't fit",
                           text,
                           last == 2 ? filling : std::vector<std::string>(),
                           {{std::string(static_cast<std::size_t>(last - 1), 'z'), "Hint", "last"}}});
        }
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

// The names of the files in a folder (its sub-folders' names included).
std::set<std::wstring> FilesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.insert(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::wstring TemporaryFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    return temp;
}

// What the wide profile function copies, up to the count it reports.
std::wstring SystemValue(const std::string& path, const std::wstring& section, const std::wstring& key,
                         const std::wstring& defaultValue, std::size_t bufferChars) {
    std::vector<wchar_t> buffer(bufferChars + 1, L'#');
    const DWORD length =
        GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                 static_cast<DWORD>(bufferChars), Utf8ToWide(path).c_str());
    return std::wstring(buffer.data(), std::min<std::size_t>(length, bufferChars));
}

std::wstring SystemSectionNames(const std::string& path, std::size_t bufferChars) {
    std::vector<wchar_t> buffer(bufferChars + 1, L'#');
    const DWORD length = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer.data(),
                                                  static_cast<DWORD>(bufferChars), Utf8ToWide(path).c_str());
    return std::wstring(buffer.data(), std::min<std::size_t>(length, bufferChars));
}

// The file read anew by the profile functions.
void WriteListFile(const std::string& path, const std::string& bytes) {
    WriteFileBytes(path, bytes);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Utf8ToWide(path).c_str());
}

// Sets TEMP and TMP for as long as it lives.
class TemporaryFolderSetTo {
public:
    explicit TemporaryFolderSetTo(const std::wstring& folder) {
        for (int i = 0; i < 2; ++i) {
            std::vector<wchar_t> value(32768);
            const DWORD length =
                GetEnvironmentVariableW(kNames[i], value.data(), static_cast<DWORD>(value.size()));
            saved_[i].assign(value.data(), length);
            SetEnvironmentVariableW(kNames[i], folder.c_str());
        }
    }
    ~TemporaryFolderSetTo() {
        for (int i = 0; i < 2; ++i) SetEnvironmentVariableW(kNames[i], saved_[i].c_str());
    }
    TemporaryFolderSetTo(const TemporaryFolderSetTo&) = delete;
    TemporaryFolderSetTo& operator=(const TemporaryFolderSetTo&) = delete;

private:
    static constexpr const wchar_t* kNames[2] = {L"TEMP", L"TMP"};
    std::wstring saved_[2];
};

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
            EXPECT_EQ(list.ReadsInMemory(),
                      saved == Saved::Utf8Bom || (saved == Saved::Utf8 && HasNonAscii(c.text)));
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
    EXPECT_FALSE(list.ReadsInMemory());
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

// Nothing is written while a list is read, in any encoding: no file comes into the
// temporary folder or the list's own, while the list is open or after. A changed file is
// read anew.
TEST_F(ListFileTest, NothingWritten) {
    const std::wstring temp = TemporaryFolder();
    const std::set<std::wstring> tempBefore = FilesIn(temp);
    const std::string path = folder_ + "nimbeck.lst";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string hint = "B\u00fcro " + std::to_string(round);
        for (const Saved saved : kAllEncodings) {
            SCOPED_TRACE(Name(saved));
            std::string bytes;
            ASSERT_TRUE(Encode("[a]\r\nHint=" + hint + "\r\n", saved, bytes));
            WriteFileBytes(path, bytes);
            const std::set<std::wstring> listBefore = FilesIn(Utf8ToWide(temp_.Path()));
            {
                const TListFile list(path);
                EXPECT_EQ(list.ReadsInMemory(), saved == Saved::Utf8 || saved == Saved::Utf8Bom);
                EXPECT_EQ(list.ReadString("a", "Hint", kNone), hint);
                EXPECT_EQ(FilesIn(temp), tempBefore);
                EXPECT_EQ(FilesIn(Utf8ToWide(temp_.Path())), listBefore);
            }
            EXPECT_EQ(FilesIn(temp), tempBefore);
            EXPECT_EQ(FilesIn(Utf8ToWide(temp_.Path())), listBefore);
        }
    }
}

// A temporary folder that can't be used changes nothing: a UTF-8 list reads right.
TEST_F(ListFileTest, UnusableTemporaryFolder) {
    const std::string path = folder_ + "nimbeck.lst";
    MakeFile(folder_ + "a file");
    const std::string deep = folder_ + std::string(300, 'd') + "\\";
    const struct {
        const char* what;
        std::string folder;
    } cases[] = {
        {"missing", folder_ + "no such folder\\"},
        {"a file", folder_ + "a file\\"},
        {"too long", deep},
        {"a drive that is not there", "Q:\\temp\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemporaryFolderSetTo temp(Utf8ToWide(c.folder));
        for (const char* mark : {"", "\xEF\xBB\xBF"}) {
            WriteFileBytes(path, std::string(mark) +
                                     "[B\xC3\xBCro]\r\nHint=Gr\xC3\xBC\xC3\x9F"
                                     "e\r\n");
            const TListFile list(path);
            EXPECT_TRUE(list.ReadsInMemory());
            EXPECT_EQ(list.ReadSections(), TStringArray{"B\u00fcro"});
            EXPECT_EQ(list.ReadString("B\u00fcro", "Hint", kNone), "Gr\u00fc\u00dfe");
        }
    }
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

// The measured rules, unit for unit: the profile functions on the UTF-16 file give what
// the table says, and so does the in-memory reader on the same text; a UTF-8 file with
// that text reads the same through the list file.
TEST_F(ListFileTest, InMemoryReaderAgreesWithTheProfileFunctions) {
    const std::string utf16Path = folder_ + "rules_utf16.lst";
    const std::string utf8Path = folder_ + "rules_utf8.lst";
    for (const listrules::ValueCase& c : listrules::ValueCases()) {
        SCOPED_TRACE(c.what);
        const std::wstring text = Utf8ToWide(c.text);
        WriteListFile(utf16Path, Utf16File(text));
        // With its mark, so that a mark in the text stays text.
        WriteFileBytes(utf8Path, "\xEF\xBB\xBF" + c.text);
        const TListText inMemory(text);
        const TListFile list(utf8Path);
        ASSERT_TRUE(list.ReadsInMemory());
        for (const listrules::Lookup& l : c.lookups) {
            SCOPED_TRACE("[" + l.section + "] " + l.key + " room " + std::to_string(l.bufferChars));
            const std::wstring section = Utf8ToWide(l.section);
            const std::wstring key = Utf8ToWide(l.key);
            const std::wstring defaultValue = Utf8ToWide(l.defaultValue);
            const std::wstring expected = Utf8ToWide(l.expected);
            EXPECT_EQ(SystemValue(utf16Path, section, key, defaultValue, l.bufferChars), expected);
            EXPECT_EQ(inMemory.Value(section, key, defaultValue, l.bufferChars), expected);
            if (l.bufferChars == kListValueChars) {
                EXPECT_EQ(list.ReadString(l.section, l.key, l.defaultValue),
                          ValueAsRead(expected.data(), expected.size(), kListValueChars));
            }
        }
    }
    for (const listrules::SectionsCase& c : listrules::SectionsCases()) {
        SCOPED_TRACE(c.what);
        const std::wstring text = Utf8ToWide(c.text);
        WriteListFile(utf16Path, Utf16File(text));
        const std::wstring expected = Utf8ToWide(c.expected);
        EXPECT_EQ(SystemSectionNames(utf16Path, c.bufferChars), expected);
        EXPECT_EQ(TListText(text).SectionNames(c.bufferChars), expected);
    }
}

// Each of many characters (ASCII and its controls, Latin, Greek, Cyrillic, every space of
// Unicode, letter-like signs, full-width letters, surrogates, non-characters) around a
// value, a key and a section name, and in a name in either case: the in-memory reader
// and the profile functions agree on all of it.
TEST_F(ListFileTest, EveryCharacterAgrees) {
    std::vector<wchar_t> units;
    const std::pair<unsigned, unsigned> ranges[] = {
        {0x0000, 0x024F}, {0x0370, 0x03FF}, {0x0400, 0x04FF}, {0x1680, 0x1680}, {0x1E00, 0x1EFF},
        {0x2000, 0x206F}, {0x2100, 0x214F}, {0x3000, 0x3003}, {0xD800, 0xD801}, {0xDBFF, 0xDC00},
        {0xDFFF, 0xDFFF}, {0xFEFF, 0xFEFF}, {0xFF01, 0xFF5E}, {0xFFFD, 0xFFFF}};
    for (const auto& range : ranges) {
        for (unsigned unit = range.first; unit <= range.second; ++unit)
            units.push_back(static_cast<wchar_t>(unit));
    }
    const std::string path = folder_ + "units.lst";
    const std::wstring none = L"<none>";
    for (std::size_t first = 0; first < units.size(); first += 200) {
        const std::size_t last = std::min(first + 200, units.size());
        std::wstring text;
        std::vector<std::wstring> tags;
        for (std::size_t i = first; i < last; ++i) {
            const wchar_t c = units[i];
            wchar_t tag[8];
            wsprintfW(tag, L"%04X", static_cast<unsigned>(c));
            tags.push_back(tag);
            text += L"[s" + tags.back() + L"]\r\nv=" + c + L"x" + c + L"\r\n" + c + L"k" + c + L"=1\r\n[" +
                    c + L"n" + tags.back() + c + L"]\r\nz=2\r\n[c" + tags.back() + c + L"]\r\nz=3\r\n";
        }
        WriteListFile(path, Utf16File(text));
        const TListText inMemory(text);
        ASSERT_EQ(inMemory.SectionNames(kListSectionNamesChars),
                  SystemSectionNames(path, kListSectionNamesChars));
        for (std::size_t i = first; i < last; ++i) {
            const wchar_t c = units[i];
            const std::wstring& tag = tags[i - first];
            wchar_t upper[2] = {c, 0};
            wchar_t lower[2] = {c, 0};
            CharUpperBuffW(upper, 1);
            CharLowerBuffW(lower, 1);
            const std::pair<std::wstring, std::wstring> lookups[] = {
                {L"s" + tag, L"v"},
                {L"s" + tag, L"k"},
                {L"s" + tag, std::wstring(1, c) + L"k" + c},
                {std::wstring(1, c) + L"n" + tag + c, L"z"},
                {L"n" + tag, L"z"},
                {L"c" + tag + upper[0], L"z"},
                {L"c" + tag + lower[0], L"z"},
            };
            for (const auto& lookup : lookups) {
                ASSERT_EQ(inMemory.Value(lookup.first, lookup.second, none, kListValueChars),
                          SystemValue(path, lookup.first, lookup.second, none, kListValueChars))
                    << "U+" << WideToUtf8(tag) << ": [" << WideToUtf8(lookup.first) << "] "
                    << WideToUtf8(lookup.second);
            }
        }
    }
}

// A list larger than the in-memory bound: a UTF-8 one is refused with a message that
// says why; one in the code page or in UTF-16 is read by the profile functions as ever,
// also when the byte that makes it no UTF-8 stands near its end. One just within the
// bound is read whole, to its last section.
TEST_F(ListFileTest, LargeLists) {
    const auto bound = static_cast<std::size_t>(kMaxInMemoryListBytes);
    // A text of exactly size bytes: a first and a last section around comment lines.
    const auto list = [](const std::string& head, const std::string& tail, std::size_t size, char filler) {
        std::string text = head;
        const std::string line = "; " + std::string(1000, filler) + "\r\n";
        while (text.size() + line.size() + tail.size() <= size) text += line;
        text += std::string(size - text.size() - tail.size(), '\n');
        return text + tail;
    };
    const std::string utf8Head =
        "[Gr\xC3\xB6\xC3\x9F"
        "e]\r\nHint=Gr\xC3\xBC\xC3\x9F"
        "e\r\n";
    const std::string path = folder_ + "nimbeck.lst";
    const std::string tooLarge =
        "Cannot read file " + QuotedPath(path) + " as UTF-8: it is larger than 16 MB";

    WriteFileBytes(path, list(utf8Head, "[Ende]\r\nHint=zuletzt\r\n", bound, 'x'));
    {
        const TListFile within(path);
        EXPECT_TRUE(within.ReadsInMemory());
        EXPECT_EQ(within.ReadSections(), (TStringArray{"Gr\u00f6\u00dfe", "Ende"}));
        EXPECT_EQ(within.ReadString("Gr\u00f6\u00dfe", "Hint", kNone), "Gr\u00fc\u00dfe");
        EXPECT_EQ(within.ReadString("Ende", "Hint", kNone), "zuletzt");
    }
    for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(mark.empty() ? "UTF-8" : "UTF-8 with mark");
        WriteFileBytes(path, list(mark + utf8Head, "", bound + 1, 'x'));
        try {
            const TListFile beyond(path);
            ADD_FAILURE() << "a UTF-8 list beyond the bound was read";
        } catch (const AppError& error) {
            EXPECT_EQ(std::string(error.what()), tooLarge);
        }
    }

    // The code page: its first letter outside ASCII tells at once. UTF-8 up to a byte near
    // the end that is none makes a code-page file too, read as such (its letters as the
    // code page has them): the whole file is looked through, not just its start.
    const struct {
        const char* what;
        std::string text;
        const char* section;
        const char* hint;
    } readAsEver[] = {
        {"code page",
         list("[B\xFCro]\r\nHint=Gr\xFC\xDF"
              "e\r\n",
              "", bound + 1, 'x'),
         "B\u00fcro", "Gr\u00fc\u00dfe"},
        {"UTF-8 up to a code-page byte at the end",
         list("[B\xC3\xBCro]\r\nHint=Gr\xC3\xBC\xC3\x9F"
              "e\r\n",
              "; \xFC\r\n", bound + 3 * (1 << 20), 'x'),
         "B\u00c3\u00bcro", "Gr\u00c3\u00bc\u00c3\u0178e"},
    };
    for (const auto& c : readAsEver) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, c.text);
        const TListFile ansi(path);
        EXPECT_FALSE(ansi.ReadsInMemory());
        EXPECT_EQ(ansi.Encoding(), TListEncoding::CodePage);
        EXPECT_EQ(ansi.ReadSections(), TStringArray{c.section});
        EXPECT_EQ(ansi.ReadString(c.section, "Hint", kNone), c.hint);
    }
    // UTF-16: half as many characters as the bound has bytes, and one more.
    WriteFileBytes(path,
                   Utf16File(Utf8ToWide(list(utf8Head, "[Ende]\r\nHint=zuletzt\r\n", bound / 2 + 1, 'x'))));
    const TListFile utf16(path);
    EXPECT_FALSE(utf16.ReadsInMemory());
    EXPECT_EQ(utf16.ReadSections(), (TStringArray{"Gr\u00f6\u00dfe", "Ende"}));
    EXPECT_EQ(utf16.ReadString("Gr\u00f6\u00dfe", "Hint", kNone), "Gr\u00fc\u00dfe");
}

// Whatever stands under the list's name and can't be read as a file is said so, never
// read as an empty list: a folder, a file that another program holds without sharing,
// a device, a pipe.
TEST_F(ListFileTest, NotAListFile) {
    const std::string folder = folder_ + "folder.lst";
    MakeFolder(folder);
    const std::string locked = WriteFileBytes(folder_ + "locked.lst", "[a]\r\nHint=x\r\n");
    const UniqueHandle holder = FileHandle(CreateFileW(Utf8ToWide(locked).c_str(), GENERIC_READ, 0, nullptr,
                                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    const std::string pipe = "\\\\.\\pipe\\listfile_test_" + std::to_string(GetCurrentProcessId());
    const UniqueHandle server = FileHandle(CreateNamedPipeW(Utf8ToWide(pipe).c_str(), PIPE_ACCESS_OUTBOUND,
                                                            PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr));
    ASSERT_TRUE(server);
    for (const std::string& path : {folder, locked, std::string("\\\\.\\NUL"), pipe}) {
        SCOPED_TRACE(path);
        try {
            const TListFile list(path);
            ADD_FAILURE() << "read as a list";
        } catch (const AppError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + QuotedPath(path));
        }
    }
}
