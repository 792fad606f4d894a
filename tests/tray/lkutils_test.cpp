// The list reader and entry resolution against real files, shortcuts, registry keys
// and icon resources; the command lines the tray form records for each kind of entry.
#include "lkUtils.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../shell/iconfile_cases.h"
#include "../shell/programfile_cases.h"
#include "apperror.h"
#include "cfile.h"
#include "cpidl.h"
#include "import_hook.h"
#include "main.h"
#include "shell_items.h"
#include "test_files.h"
#include "test_surface.h"
#include "textbytes.h"
#include "traycore.h"
#include "utf.h"

namespace {

const char kAppPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

enum class Colour { None, Green, Yellow, Red, Blue, Other };

const char* ColourName(Colour c) {
    switch (c) {
        case Colour::None:
            return "none";
        case Colour::Green:
            return "green";
        case Colour::Yellow:
            return "yellow";
        case Colour::Red:
            return "red";
        case Colour::Blue:
            return "blue";
        case Colour::Other:
            return "other";
    }
    return "?";
}

// The colour in the middle of a 16x16 drawing of the icon on white.
Colour IconColour(HICON icon) {
    if (icon == nullptr) return Colour::None;
    const TestSurface canvas(16, 16);
    DrawIconEx(canvas.Dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    switch (canvas.At(8, 8)) {
        case 0x00C000:
            return Colour::Green;
        case 0xFFD700:
            return Colour::Yellow;
        case 0xE00000:
            return Colour::Red;
        case 0x0000E0:
            return Colour::Blue;
        default:
            return Colour::Other;
    }
}

std::string IconLibrary() { return ProgramFolder() + "trayicons.dll"; }

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    const bool ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                    read == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string WindowsFolder() {
    char buffer[MAX_PATH] = {};
    GetWindowsDirectoryA(buffer, sizeof(buffer));
    return buffer;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void SetAppPath(const std::string& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kAppPaths) + name).c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (data != nullptr) RegSetValueExA(key, nullptr, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void SetAppPathText(const std::string& name, const std::string& value, DWORD type = REG_SZ) {
    SetAppPath(name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void DeleteAppPath(const std::string& name) {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kAppPaths) + name).c_str());
}

// What the reader asks of the list file ("Section.Key") and which icons it extracts
// and destroys.
struct ReaderSpy {
    static std::vector<std::string> keys;
    static std::vector<HICON> extracted;
    static std::vector<HICON> destroyed;
    static ImportHook* read;
    static ImportHook* extract;
    static ImportHook* destroy;

    // The list file and the icon files are read through the wide calls.
    static DWORD WINAPI Read(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buffer, DWORD size,
                             LPCWSTR file) {
        if (section != nullptr && key != nullptr) keys.push_back(WideToUtf8(section) + "." + WideToUtf8(key));
        return read->Original<decltype(&GetPrivateProfileStringW)>()(section, key, def, buffer, size, file);
    }
    static UINT WINAPI Extract(LPCWSTR file, int index, HICON* large, HICON* small, UINT count) {
        const UINT result = extract->Original<decltype(&ExtractIconExW)>()(file, index, large, small, count);
        if (small != nullptr && *small != nullptr) extracted.push_back(*small);
        return result;
    }
    static BOOL WINAPI Destroy(HICON icon) {
        destroyed.push_back(icon);
        return destroy->Original<decltype(&DestroyIcon)>()(icon);
    }
};
std::vector<std::string> ReaderSpy::keys;
std::vector<HICON> ReaderSpy::extracted;
std::vector<HICON> ReaderSpy::destroyed;
ImportHook* ReaderSpy::read = nullptr;
ImportHook* ReaderSpy::extract = nullptr;
ImportHook* ReaderSpy::destroy = nullptr;

struct Entry {
    std::string target;
    std::string parameter;
    std::string hint;
    TEntryKind kind{};
    HICON icon = nullptr;
    Colour colour = Colour::None;
};

class TrayListTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        folder_ = temp_.Path() + "\\";
        CreateDirectoryA((folder_ + "sflinks").c_str(), nullptr);
    }

    void TearDown() override {
        for (Entry& e : entries_) {
            if (e.icon != nullptr) DestroyIcon(e.icon);
        }
        entries_.clear();
        for (const std::string& name : appPaths_) DeleteAppPath(name);
        CoUninitialize();
    }

    std::string ListPath() const { return folder_ + "nimbeck.lst"; }

    TTrayEntryCallback Recorder() {
        return [this](TTrayEntry entry) {
            HICON icon = entry.Icon.release();
            entries_.push_back(
                {entry.Target, entry.Parameter, entry.Hint, entry.Kind, icon, IconColour(icon)});
        };
    }

    const std::vector<Entry>& Read(const std::string& text) {
        WriteFileBytes(ListPath(), text);
        ReadTrayList(ListPath(), Recorder());
        return entries_;
    }

    void AppPath(const std::string& name, const std::string& value, DWORD type = REG_SZ) {
        appPaths_.push_back(name);
        SetAppPathText(name, value, type);
    }

    TempFolder temp_{"nimbeck"};  // removed with what the test put there
    std::string folder_;
    std::vector<Entry> entries_;
    std::vector<std::string> appPaths_;
};

std::string Hints(const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& e : entries) text += e.hint + ";";
    return text;
}

}  // namespace

// The worked example: five sections, four usable, in file order.
TEST_F(TrayListTest, WorkedExample) {
    PIDLIST_ABSOLUTE control =
        ParseName(std::wstring(kMyComputerName) + L"\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}");
    ASSERT_NE(control, nullptr);
    WriteShortcut(folder_ + "sflinks\\Control Panel.lnk", control);
    const std::string controlText = IdListToText(control);
    FreeIdList(control);

    const std::string shell32 = WindowsFolder() + "\\system32\\shell32.dll";
    const auto& e =
        Read("[Desktop]\r\nParameter=" + WindowsFolder() +
             "\r\n\r\n[Computer]\r\nType=lk\r\nParameter=pidl:" + kMyComputerText +
             "\r\nHint=Computer|all drives\r\n\r\n[Control]\r\nType=LK\r\nParameter=sf:Control Panel.lnk\r\n"
             "IconFile=" +
             IconLibrary() +
             "\r\nIconIndex=3\r\n\r\n"
             "[Editor]\r\nType=app\r\nFilename=notepad.exe\r\nParameter=C:\\AUTOEXEC.BAT\r\n\r\n"
             "[Old]\r\nType=link\r\nParameter=C:\\\r\n");
    ASSERT_EQ(e.size(), 4u) << Hints(e);

    EXPECT_EQ(e[0].hint, "Desktop");
    EXPECT_EQ(e[0].kind, TEntryKind::FolderMenu);
    EXPECT_EQ(e[0].target, WindowsFolder());  // a path goes on without a prefix
    EXPECT_EQ(e[0].parameter, "");
    EXPECT_NE(e[0].icon, nullptr);

    EXPECT_EQ(e[1].hint, "Computer|all drives");
    EXPECT_EQ(e[1].target, std::string("pidl:") + kMyComputerText);
    EXPECT_NE(e[1].icon, nullptr);

    EXPECT_EQ(e[2].hint, "Control");
    EXPECT_EQ(e[2].target, "pidl:" + controlText);
    EXPECT_EQ(e[2].colour, Colour::Blue) << ColourName(e[2].colour);

    EXPECT_EQ(e[3].hint, "Editor");
    EXPECT_EQ(e[3].kind, TEntryKind::Program);
    EXPECT_EQ(AsciiLowerCase(e[3].target), AsciiLowerCase(WindowsFolder() + "\\system32\\notepad.exe"));
    EXPECT_EQ(e[3].parameter, "C:\\AUTOEXEC.BAT");
    EXPECT_NE(e[3].icon, nullptr);
    EXPECT_TRUE(FileExists(shell32));
}

TEST_F(TrayListTest, KeysAndValues) {
    const std::string win = WindowsFolder();
    const std::string longHint(3000, 'h');
    const auto& e =
        Read("[NoType]\r\nParameter=" + win +
             "\r\n"
             "[EmptyType]\r\nType=\r\nParameter=" +
             win +
             "\r\n"
             "[Upper]\r\nType=LK\r\nParameter=" +
             win +
             "\r\n"
             "[Mixed]\r\nType=Lk\r\nParameter=" +
             win +
             "\r\n"
             "[AppCase]\r\nType=App\r\nFilename=notepad.exe\r\n"
             "[Blanks]\r\n  Type  =  app  \r\n  Filename =  notepad.exe \r\n Parameter =  x y  \r\n"
             "[Other]\r\nType=lnk\r\nParameter=" +
             win +
             "\r\n"
             "[Quoted]\r\nParameter=\"" +
             win +
             "\"\r\nHint='single quoted'\r\n"
             "[EmptyHint]\r\nParameter=" +
             win +
             "\r\nHint=\r\n"
             "[Long]\r\nParameter=" +
             win + "\r\nHint=" + longHint +
             "\r\n"
             "[KEYCASE]\r\nTYPE=APP\r\nfilename=notepad.exe\r\nPARAMETER=p\r\nhint=lower keys\r\n"
             "[NoFolder]\r\nParameter=" +
             win +
             "\\no such folder\r\n"
             "[EmptyParameter]\r\nParameter=\r\n"
             "[Last]\r\nParameter=" +
             win + "\r\n");
    ASSERT_EQ(Hints(e), "NoType;Upper;Mixed;AppCase;Blanks;single quoted;;" + longHint.substr(0, 2047) +
                            ";lower keys;Last;");
    EXPECT_EQ(e[0].kind, TEntryKind::FolderMenu);
    EXPECT_EQ(e[3].kind, TEntryKind::Program);
    EXPECT_EQ(e[3].parameter, "");
    EXPECT_EQ(e[4].kind, TEntryKind::Program);
    EXPECT_EQ(e[4].parameter, "x y");
    EXPECT_EQ(e[5].target, win);
    EXPECT_EQ(e[7].hint.size(), 2047u);
    EXPECT_EQ(e[8].kind, TEntryKind::Program);
    EXPECT_EQ(e[8].parameter, "p");
}

TEST_F(TrayListTest, MissingOrEmptyFile) {
    ReadTrayList(folder_ + "absent.lst", Recorder());
    EXPECT_TRUE(entries_.empty());
    EXPECT_TRUE(Read("").empty());
    EXPECT_TRUE(Read("Type=lk\r\nParameter=C:\\\r\n").empty());
}

// Names beyond the 16,384-byte block are not seen, and none is seen cut short.
TEST_F(TrayListTest, SectionNamesBeyondBlock) {
    std::string text;
    for (int i = 0; i < 700; ++i) {
        char name[40];
        wsprintfA(name, "Section_%04d_abcdefghijklmnopqrs", i);  // 31 characters
        text += std::string("[") + name + "]\r\nType=none\r\n";
    }
    text += "[Visible]\r\nParameter=C:\\\r\n";
    Read(text);
    EXPECT_TRUE(entries_.empty()) << "the last section lies beyond the block";

    std::string first = "[First]\r\nParameter=C:\\\r\n";
    for (int i = 0; i < 700; ++i) {
        char name[40];
        wsprintfA(name, "S%04d_abcdefghijklmnopqrstuvwxy", i);  // 31 characters
        first += std::string("[") + name + "]\r\nParameter=C:\\\r\n";
    }
    Read(first);
    ASSERT_GT(entries_.size(), 400u);
    EXPECT_LT(entries_.size(), 520u);
    EXPECT_EQ(entries_[0].hint, "First");
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        char name[40];
        wsprintfA(name, "S%04d_abcdefghijklmnopqrstuvwxy", static_cast<int>(i - 1));
        ASSERT_EQ(entries_[i].hint, name);
    }
}

// IconIndex read through every integer form, against icon resources 3, 16, 101, 205
// (green, yellow, red, blue; so by index 0 to 3).
TEST_F(TrayListTest, ExplicitIconsAndIntegerForms) {
    struct Case {
        const char* index;
        Colour colour;
    };
    const Case cases[] = {
        {"", Colour::Green},
        {"abc", Colour::Green},
        {"0", Colour::Green},
        {"1", Colour::Yellow},
        {"+2", Colour::Red},
        {"0x2", Colour::Red},
        {"0X3", Colour::Blue},
        {"$3", Colour::Blue},
        {"x1", Colour::Yellow},
        {"X2", Colour::Red},
        {"-3", Colour::Green},
        {"-$10", Colour::Yellow},
        {"-0x65", Colour::Red},
        {"-205", Colour::Blue},
        {"-101", Colour::Red},
        {"1.0", Colour::Green},
        // The extremes name no icon of the library: the folder's own icon.
        {"2147483647", Colour::Other},
        {"-2147483648", Colour::Other},
        {"0xFFFFFFFF", Colour::Other},
    };
    std::string text;
    int n = 0;
    for (const Case& c : cases) {
        text += "[E" + std::to_string(n++) + "]\r\nParameter=C:\\\r\nIconFile=" + IconLibrary() +
                "\r\nIconIndex=" + c.index + "\r\n";
    }
    // No icon at index 16 or resource 7: the folder's own icon, not one of the four.
    text += "[NoSuchIndex]\r\nParameter=C:\\\r\nIconFile=" + IconLibrary() + "\r\nIconIndex=0x10\r\n";
    text += "[NoSuchResource]\r\nParameter=C:\\\r\nIconFile=" + IconLibrary() + "\r\nIconIndex=-7\r\n";
    // A file without icons, then an icon file whose explicit icon is unaffected.
    text += "[NoIcons]\r\nParameter=C:\\\r\nIconFile=" + ListPath() + "\r\nIconIndex=2\r\n";
    text += "[IcoFile]\r\nParameter=C:\\\r\nIconFile=" + ProgramFolder() + "red.ico\r\n";
    text += "[Missing]\r\nParameter=C:\\\r\nIconFile=" + folder_ + "absent.ico\r\n";
    const auto& e = Read(text);
    ASSERT_EQ(e.size(), n + 5u) << Hints(e);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(e[i].colour, cases[i].colour)
            << "IconIndex=" << cases[i].index << " gave " << ColourName(e[i].colour);
    }
    EXPECT_EQ(e[n].colour, Colour::Other);
    EXPECT_EQ(e[n + 1].colour, Colour::Other);
    EXPECT_EQ(e[n + 2].colour, Colour::Other);
    EXPECT_EQ(e[n + 3].colour, Colour::Red);
    EXPECT_EQ(e[n + 4].colour, Colour::Other);
}

// Per section: Type, then the explicit icon, then what its Type needs; "Parameter" of a
// program only when it is found, "Hint" only for usable entries. The explicit icon of a
// dropped entry is destroyed once; a handed-over one is left to the callee.
TEST_F(TrayListTest, KeysReadAndIconsOwned) {
    const std::string red = "\r\nIconFile=" + ProgramFolder() + "red.ico\r\n";
    WriteFileBytes(ListPath(),
                   "[Old]\r\nType=link\r\nParameter=C:\\\r\nFilename=notepad.exe\r\nHint=h" + red +
                       "[Unknown]\r\nType=app\r\nFilename=nimbeck_unknown.exe\r\nParameter=x\r\nHint=h" +
                       red + "[Found]\r\nType=app\r\nFilename=notepad.exe\r\nParameter=p" + red +
                       "[Gone]\r\nParameter=C:\\no such folder\r\nHint=h" + red +
                       "[Usable]\r\nParameter=C:\\" + red);
    ReaderSpy::keys.clear();
    ReaderSpy::extracted.clear();
    ReaderSpy::destroyed.clear();
    {
        ImportHook read("kernel32.dll", "GetPrivateProfileStringW",
                        reinterpret_cast<void*>(&ReaderSpy::Read));
        ImportHook extract("shell32.dll", "ExtractIconExW", reinterpret_cast<void*>(&ReaderSpy::Extract));
        ImportHook destroy("user32.dll", "DestroyIcon", reinterpret_cast<void*>(&ReaderSpy::Destroy));
        ASSERT_TRUE(read.Active() && extract.Active() && destroy.Active());
        ReaderSpy::read = &read;
        ReaderSpy::extract = &extract;
        ReaderSpy::destroy = &destroy;
        ReadTrayList(ListPath(), Recorder());
    }
    const std::vector<std::string> keys = {
        "Old.Type",          "Old.IconFile",     "Old.IconIndex", "Unknown.Type",    "Unknown.IconFile",
        "Unknown.IconIndex", "Unknown.Filename", "Found.Type",    "Found.IconFile",  "Found.IconIndex",
        "Found.Filename",    "Found.Parameter",  "Found.Hint",    "Gone.Type",       "Gone.IconFile",
        "Gone.IconIndex",    "Gone.Parameter",   "Usable.Type",   "Usable.IconFile", "Usable.IconIndex",
        "Usable.Parameter",  "Usable.Hint",
    };
    EXPECT_EQ(ReaderSpy::keys, keys);

    ASSERT_EQ(Hints(entries_), "Found;Usable;");
    ASSERT_EQ(ReaderSpy::extracted.size(), 5u);
    const std::vector<HICON> dropped = {ReaderSpy::extracted[0], ReaderSpy::extracted[1],
                                        ReaderSpy::extracted[3]};
    EXPECT_EQ(ReaderSpy::destroyed, dropped);
    EXPECT_EQ(entries_[0].icon, ReaderSpy::extracted[2]);
    EXPECT_EQ(entries_[1].icon, ReaderSpy::extracted[4]);
    EXPECT_EQ(entries_[1].colour, Colour::Red);
}

// Damaged icon files, under their own name and under others (the system's reader goes by
// the content): each gives no explicit icon, so its entry shows the folder's own icon,
// and the sound icon files around them keep theirs. The reader faults on some of them.
TEST_F(TrayListTest, DamagedIconFiles) {
    const auto write = [this](const std::string& name, const iconcases::Bytes& bytes) {
        const std::string path = folder_ + name;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        return path;
    };
    const std::string red = write("red.ico", iconcases::SolidIcon(0xE00000));
    const std::string blue = write("blue.ico", iconcases::SolidIcon(0x0000E0));
    const std::vector<iconcases::Case> damaged = iconcases::DamagedIcons();
    const char* const suffixes[] = {".ico", ".txt", ""};
    std::string text = "[Red]\r\nParameter=C:\\\r\nIconFile=" + red + "\r\n";
    int n = 0;
    for (const iconcases::Case& c : damaged) {
        const std::string path = write("damaged" + std::to_string(n) + suffixes[n % 3], c.bytes);
        text += "[D" + std::to_string(n) + "]\r\nParameter=C:\\\r\nIconFile=" + path + "\r\n";
        text += "[B" + std::to_string(n) + "]\r\nParameter=C:\\\r\nIconFile=" + blue + "\r\n";
        ++n;
    }
    const auto& e = Read(text);
    ASSERT_EQ(e.size(), 1u + 2u * damaged.size()) << Hints(e);
    EXPECT_EQ(e[0].colour, Colour::Red);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_EQ(e[1 + 2 * i].colour, Colour::Other) << damaged[i].name;
        EXPECT_NE(e[1 + 2 * i].icon, nullptr) << damaged[i].name << ": the folder's own icon";
        EXPECT_EQ(e[2 + 2 * i].colour, Colour::Blue) << "after " << damaged[i].name;
    }
    // The check reads the file the reader would: a bare name through the search order.
    std::string file = "red.ico";
    int index = 0;
    char before[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof(before), before);
    SetCurrentDirectoryA(folder_.c_str());
    HICON icon = LoadExplicitIcon(file, index);
    EXPECT_EQ(IconColour(icon), Colour::Red);
    if (icon != nullptr) DestroyIcon(icon);
    write("bare.ico", damaged[0].bytes);
    file = "bare.ico";
    EXPECT_EQ(LoadExplicitIcon(file, index), nullptr);
    EXPECT_EQ(file, "");
    SetCurrentDirectoryA(before);
}

// Programs and libraries as icon sources, under any name (the reader goes by the
// content): the icon library and a program made here give their icons; every damaged copy
// of either gives none, so its entry shows the folder's own icon, and the sound files
// around them keep theirs. The reader faults on some of them (a root claiming 0xFFFF
// entries, a directory at 0x7FFFFFF0).
TEST_F(TrayListTest, DamagedPrograms) {
    std::vector<std::uint8_t> library;
    ASSERT_TRUE(ReadWholeFile(IconLibrary(), library));
    const std::string blue = WriteFileBytes(folder_ + "blue.ico", iconcases::SolidIcon(0x0000E0));
    const std::string made = WriteFileBytes(folder_ + "made.exe", programcases::MadeProgram(0xE00000));
    std::vector<programcases::Case> damaged;
    for (const auto& c : programcases::DamagedPrograms(library))
        damaged.push_back({"library: " + c.name, c.bytes});
    for (const auto& c : programcases::DamagedPrograms(programcases::MadeProgram(0xE00000))) {
        damaged.push_back({"made: " + c.name, c.bytes});
    }
    const char* const suffixes[] = {".dll", ".exe", ".txt", ""};
    std::string text = "[Made]\r\nParameter=C:\\\r\nIconFile=" + made + "\r\n" +
                       "[Library]\r\nParameter=C:\\\r\nIconFile=" + IconLibrary() + "\r\nIconIndex=-101\r\n";
    for (std::size_t n = 0; n < damaged.size(); ++n) {
        const std::string path =
            WriteFileBytes(folder_ + "damaged" + std::to_string(n) + suffixes[n % 4], damaged[n].bytes);
        text += "[D" + std::to_string(n) + "]\r\nParameter=C:\\\r\nIconFile=" + path +
                "\r\nIconIndex=" + (n % 2 ? "0" : "-1") + "\r\n";
        text += "[B" + std::to_string(n) + "]\r\nParameter=C:\\\r\nIconFile=" + blue + "\r\n";
    }
    const auto& e = Read(text);
    ASSERT_EQ(e.size(), 2u + 2u * damaged.size()) << Hints(e);
    EXPECT_STREQ(ColourName(e[0].colour), ColourName(Colour::Red)) << "the made program";
    EXPECT_STREQ(ColourName(e[1].colour), ColourName(Colour::Red)) << "the library's icon 101";
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_EQ(e[2 + 2 * i].colour, Colour::Other) << damaged[i].name;
        EXPECT_NE(e[2 + 2 * i].icon, nullptr) << damaged[i].name << ": the folder's own icon";
        EXPECT_EQ(e[3 + 2 * i].colour, Colour::Blue) << "after " << damaged[i].name;
    }
}

// Devices as icon files, by name or by what they are: a serial port by its plain and its
// device-namespace name, the null device, a FIFO that another process holds open (a read
// of it would wait for ever) and a link to a character device. None is read: each entry
// shows the folder's own icon, the entries around them keep theirs, and nothing waits. A
// program that is a FIFO is not found by the search; named by its App Paths key it is
// taken, and gets no icon rather than a wait. Designators that name devices resolve to
// nothing.
TEST_F(TrayListTest, DevicesAsIconFiles) {
    const std::string blue = WriteFileBytes(folder_ + "blue.ico", iconcases::SolidIcon(0x0000E0));
    const std::string fifo = folder_ + "held.ico";
    const std::string program = folder_ + "held.exe";
    const std::string zero = folder_ + "zero.ico";
    ASSERT_TRUE(MakeHostFifo(fifo) && MakeHostFifo(program) && MakeHostLink(zero, "/dev/zero"));
    const FifoHolder holdIcon(fifo);
    const FifoHolder holdProgram(program);
    ASSERT_TRUE(holdIcon.Held() && holdProgram.Held());
    WriteFileBytes(folder_ + "COM1.ico", iconcases::SolidIcon(0xE00000));  // a real file by that name
    const std::string devices[] = {"C:\\COM1",       "\\\\.\\COM1",        "COM1", "NUL", "CON",
                                   "\\\\.\\pipe\\x", folder_ + "COM1.ico", fifo,   zero};
    std::string text;
    for (const std::string& device : devices) {
        text += "[" + device + "]\r\nParameter=C:\\\r\nIconFile=" + device + "\r\n";
        text += "[after " + device + "]\r\nParameter=C:\\\r\nIconFile=" + blue + "\r\n";
    }
    AppPath("lk_held_program.exe", program);
    text += "[Found]\r\nType=app\r\nFilename=" + program + "\r\n";
    text += "[Program]\r\nType=app\r\nFilename=lk_held_program.exe\r\n";
    text += "[Port folder]\r\nParameter=\\\\.\\COM1\r\n[Port shortcut]\r\nParameter=sf:COM1.lnk\r\n";
    WriteFileBytes(folder_ + "sflinks\\COM1.lnk", std::string("L"));
    const auto& e = Read(text);
    ASSERT_EQ(e.size(), 2 * std::size(devices) + 1) << Hints(e);
    for (std::size_t i = 0; i < std::size(devices); ++i) {
        EXPECT_EQ(e[2 * i].colour, Colour::Other) << devices[i];
        EXPECT_NE(e[2 * i].icon, nullptr) << devices[i] << ": the folder's own icon";
        EXPECT_EQ(e[2 * i + 1].colour, Colour::Blue) << "after " << devices[i];
    }
    EXPECT_EQ(e.back().hint, "Program");
    EXPECT_EQ(e.back().target, program);
    EXPECT_EQ(e.back().icon, nullptr);
    for (const std::string& device : devices) {
        for (int size : {20, 32})
            EXPECT_EQ(ExtractIconOfSize(device, 0, size), nullptr) << device << " at " << size;
    }
}

TEST(LoadExplicitIcon, ResetsWhenNone) {
    std::string file = ProgramFolder() + "trayicons.dll";
    int index = 5;
    EXPECT_EQ(LoadExplicitIcon(file, index), nullptr);
    EXPECT_EQ(file, "");
    EXPECT_EQ(index, 0);

    file = ProgramFolder() + "trayicons.dll";
    index = -205;
    HICON icon = LoadExplicitIcon(file, index);
    EXPECT_EQ(IconColour(icon), Colour::Blue);
    EXPECT_EQ(index, -205);
    EXPECT_EQ(file, ProgramFolder() + "trayicons.dll");
    DestroyIcon(icon);

    file.clear();
    index = 3;
    EXPECT_EQ(LoadExplicitIcon(file, index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ExtractSmallIcon("", 0), nullptr);
}

// The icon of a file at a size the notification area may ask for when its DPI differs
// from the system's: the same choice of icon as ExtractSmallIcon (index or resource
// number), made at that size; none for a missing icon, file or size.
TEST(ExtractIconOfSize, IndexesAndSizes) {
    struct Case {
        const std::string file;
        int index;
        int size;
        Colour colour;
    };
    const Case cases[] = {
        {IconLibrary(), 0, 20, Colour::Green},
        {IconLibrary(), 1, 24, Colour::Yellow},
        {IconLibrary(), -101, 32, Colour::Red},
        {IconLibrary(), -205, 20, Colour::Blue},
        {ProgramFolder() + "red.ico", 0, 24, Colour::Red},
        {IconLibrary(), 16, 24, Colour::None},
        {IconLibrary(), -7, 24, Colour::None},
        {ProgramFolder() + "absent.ico", 0, 24, Colour::None},
        {"", 0, 24, Colour::None},
        {IconLibrary(), 0, 0, Colour::None},
        {IconLibrary(), 0, -24, Colour::None},
    };
    for (const Case& c : cases) {
        HICON icon = ExtractIconOfSize(c.file, c.index, c.size);
        EXPECT_EQ(IconColour(icon), c.colour) << c.file << " " << c.index << " at " << c.size;
        if (icon != nullptr) {
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bitmap{};
            GetObjectA(info.hbmColor, sizeof(bitmap), &bitmap);
            EXPECT_EQ(bitmap.bmWidth, c.size) << c.index;
            EXPECT_EQ(bitmap.bmHeight, c.size) << c.index;
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

// The sized reader, which the tray uses at a DPI other than the system's, trusts an
// icon file's directory as the small-icon reader does: a damaged file gives no icon at
// any size, and a sound one beside it keeps its own.
TEST(ExtractIconOfSize, DamagedIconFilesGiveNone) {
    const TempFolder temp("sized");
    const std::string red = WriteFileBytes(temp.Path() + "\\red.ico", iconcases::SolidIcon(0xE00000));
    int n = 0;
    for (const iconcases::Case& c : iconcases::DamagedIcons()) {
        const std::string path =
            WriteFileBytes(temp.Path() + "\\damaged" + std::to_string(n++) + ".ico", c.bytes);
        for (int size : {20, 24, 32}) {
            EXPECT_EQ(ExtractIconOfSize(path, 0, size), nullptr) << c.name << " at " << size;
            HICON icon = ExtractIconOfSize(red, 0, size);
            EXPECT_EQ(IconColour(icon), Colour::Red) << "after " << c.name << " at " << size;
            if (icon != nullptr) DestroyIcon(icon);
        }
    }
}

// The sized reader is guarded as the small-icon reader is: a damaged program gives no
// icon at any size, the program it was made from gives its own.
TEST(ExtractIconOfSize, DamagedProgramsGiveNone) {
    const TempFolder temp("sized");
    const std::string made = WriteFileBytes(temp.Path() + "\\made.dll", programcases::MadeProgram(0xE00000));
    int n = 0;
    for (const programcases::Case& c : programcases::DamagedPrograms(programcases::MadeProgram(0xE00000))) {
        const std::string path =
            WriteFileBytes(temp.Path() + "\\damaged" + std::to_string(n++) + ".dll", c.bytes);
        for (int size : {20, 32}) {
            EXPECT_EQ(ExtractIconOfSize(path, 0, size), nullptr) << c.name << " at " << size;
        }
    }
    HICON icon = ExtractIconOfSize(made, 0, 24);
    EXPECT_EQ(IconColour(icon), Colour::Red);
    if (icon != nullptr) DestroyIcon(icon);
}

// Identifier-list and shortcut designators: valid and not, with and without explicit icon.
TEST_F(TrayListTest, FolderDesignators) {
    PIDLIST_ABSOLUTE computer = static_cast<PIDLIST_ABSOLUTE>(TextToIdList(kMyComputerText));
    WriteShortcut(folder_ + "sflinks\\Computer.lnk", computer);
    WriteShortcut(folder_ + "sflinks\\NoExtension.lnk", computer);
    FreeIdList(computer);
    PIDLIST_ABSOLUTE drive = ParseName(L"C:\\");
    ASSERT_NE(drive, nullptr);
    WriteShortcut(folder_ + "sflinks\\Drive.lnk", drive);
    const std::string driveText = IdListToText(drive);
    FreeIdList(drive);
    WriteFileBytes(folder_ + "sflinks\\Broken.lnk", "not a shortcut");

    const std::string lib = "\r\nIconFile=" + IconLibrary() + "\r\nIconIndex=-101\r\n";
    const auto& e = Read(std::string("[Pidl]\r\nParameter=pidl:") + kMyComputerText +
                         "\r\n"
                         "[PidlCaps]\r\nParameter=PIDL:1f50e04fd020ea3a6910a2d808002b30309d\r\n"
                         "[PidlIcon]\r\nParameter=Pidl:" +
                         kMyComputerText + lib + "[PidlBad]\r\nParameter=pidl:" + kMyComputerText +
                         "/0500FF\r\n"
                         "[Sf]\r\nParameter=sf:Computer.lnk\r\n"
                         "[SfCaps]\r\nParameter=SF:Drive.lnk" +
                         lib +
                         "[SfNoExt]\r\nParameter=sf:NoExtension\r\n"
                         "[SfMissing]\r\nParameter=sf:Absent.lnk\r\n"
                         "[SfBroken]\r\nParameter=sf:Broken.lnk\r\n"
                         "[PathIcon]\r\nParameter=C:\\windows" +
                         lib + "[PathFile]\r\nParameter=" + IconLibrary() +
                         "\r\n"
                         "[PidlWord]\r\nParameter=pidl\r\n");
    ASSERT_EQ(Hints(e), "Pidl;PidlCaps;PidlIcon;Sf;SfCaps;PathIcon;");
    EXPECT_EQ(e[0].target, std::string("pidl:") + kMyComputerText);
    EXPECT_NE(e[0].colour, Colour::None);
    EXPECT_NE(e[0].colour, Colour::Red);
    EXPECT_EQ(e[1].target,
              "pidl:1f50e04fd020ea3a6910a2d808002b30309d");  // prefix in lower case, payload unchanged
    EXPECT_EQ(e[2].colour, Colour::Red);
    EXPECT_EQ(e[3].target, std::string("pidl:") + kMyComputerText);  // the target's text form, not the name
    EXPECT_NE(e[3].icon, nullptr);
    EXPECT_EQ(e[4].target, "pidl:" + driveText);
    EXPECT_EQ(e[4].colour, Colour::Red);
    EXPECT_EQ(e[5].target, "C:\\windows");  // a path goes on without a prefix
    EXPECT_EQ(e[5].colour, Colour::Red);
}

// The list reader tests a designator's list as larkspin does: a list of many items the
// shell can't name is dropped at its first such item (naming it whole took twice as
// long with each item), one of more items than a folder's list has at once; a deep list
// the shell made is kept, and so is a shortcut to it.
TEST_F(TrayListTest, ManyUnnamedItemsDroppedDeepListsKept) {
    std::string unknown = "0102";
    for (int i = 1; i < 600; ++i) unknown += "/0102";
    // Deep enough for several folders on the way, short enough for a list-file value.
    std::string deep = folder_ + "deep";
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
    for (int i = 0; i < 8; ++i) {
        deep += "\\d";
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep;
    }
    const UniqueAbsoluteList deepList(ParseName(deep));
    ASSERT_NE(deepList, nullptr);
    const std::string deepText = IdListToText(deepList.get());
    ASSERT_LT(deepText.size(), 2000u);
    WriteShortcut(folder_ + "sflinks\\Deep.lnk", deepList.get());

    const std::string items200 = unknown.substr(0, 200 * 5 - 1);
    const std::string behind = std::string(kMyComputerText) + "/" + items200;
    const auto& e =
        Read("[Unknown]\r\nParameter=pidl:" + items200 + "\r\n[Behind]\r\nParameter=pidl:" + behind +
             "\r\n[Many]\r\nParameter=pidl:" + unknown.substr(0, 2040) +
             "\r\n[Deep]\r\nParameter=pidl:" + deepText + "\r\n[DeepLink]\r\nParameter=sf:Deep.lnk\r\n");
    ASSERT_EQ(Hints(e), "Deep;DeepLink;");
    EXPECT_EQ(e[0].target, "pidl:" + deepText);
    EXPECT_EQ(e[1].target, "pidl:" + deepText);
}

// Known folders, classes and paths with variables of the environment: usable when they
// resolve, handed on as written, with the icon of their folder or their explicit one;
// names and classes the shell does not have, and names too long for one, drop the entry.
TEST_F(TrayListTest, NamedFolderDesignators) {
    SetEnvironmentVariableW(L"LARK_LIST", Utf8ToWide(temp_.Path()).c_str());
    CreateDirectoryA((folder_ + "with blank").c_str(), nullptr);
    const std::string myComputer = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
    const std::string lib = "\r\nIconFile=" + IconLibrary() + "\r\nIconIndex=-101\r\n";
    const auto& e = Read(
        "[Known]\r\nParameter=shell:Windows\r\n"
        "[KnownBelow]\r\nParameter=SHELL:windows\\system32\r\n"
        "[KnownIcon]\r\nParameter=shell:Windows" +
        lib +
        "[KnownBlank]\r\nParameter=shell:Local AppData\r\n"
        "[Class]\r\nParameter=" +
        myComputer +
        "\r\n"
        "[ShellClass]\r\nParameter=shell:" +
        myComputer +
        "\\C:\\\r\n"
        "[Variable]\r\nParameter=%LARK_LIST%\\with blank\r\n"
        "[VariableIcon]\r\nParameter=%lark_list%" +
        lib + "[UnknownName]\r\nParameter=shell:NoSuchFolder" + lib +
        "[UnknownClass]\r\nParameter=::{00000000-0000-0000-0000-000000000000}" + lib +
        "[BadClass]\r\nParameter=::{20D04FE0}" + lib +
        "[Undefined]\r\nParameter=%LARK_UNDEFINED%\\with blank" + lib +
        "[Overlong]\r\nParameter=shell:" + std::string(2040, 'n') + "\r\n");
    ASSERT_EQ(Hints(e), "Known;KnownBelow;KnownIcon;KnownBlank;Class;ShellClass;Variable;VariableIcon;");
    const std::string targets[] = {
        "shell:Windows", "SHELL:windows\\system32",        "shell:Windows",           "shell:Local AppData",
        myComputer,      "shell:" + myComputer + "\\C:\\", "%LARK_LIST%\\with blank", "%lark_list%",
    };
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].target, targets[i]) << e[i].hint;
        EXPECT_EQ(e[i].kind, TEntryKind::FolderMenu) << e[i].hint;
        EXPECT_NE(e[i].icon, nullptr) << e[i].hint;
        const bool explicitIcon = e[i].hint == "KnownIcon" || e[i].hint == "VariableIcon";
        EXPECT_EQ(e[i].colour == Colour::Red, explicitIcon) << e[i].hint << ": " << ColourName(e[i].colour);
    }

    // What the tray form starts for them: the designator as written, quoted where it
    // holds blanks.
    TrayArray.clear();
    {
        Tnimbeckmainform form;
        for (Entry& entry : entries_) {
            TTrayEntry handed;
            handed.Kind = entry.kind;
            handed.Target = entry.target;
            handed.Hint = entry.hint;
            form.AddtolkList(std::move(handed));
        }
        ASSERT_EQ(TrayArray.size(), 8u);
        const std::string larkspin = ProgramFolder() + "larkspin.exe";
        const std::string parameters[] = {
            "shell:Windows",
            "SHELL:windows\\system32",
            "shell:Windows",
            "\"shell:Local AppData\"",
            myComputer,
            "shell:" + myComputer + "\\C:\\",
            "\"%LARK_LIST%\\with blank\"",
            "%lark_list%",
        };
        for (std::size_t i = 0; i < TrayArray.size(); ++i) {
            EXPECT_EQ(TrayArray[i].ProgramFile, larkspin);
            EXPECT_EQ(TrayArray[i].Parameters, parameters[i]) << i;
        }
    }
    TrayArray.clear();
}

TEST_F(TrayListTest, Programs) {
    const std::string self = ProgramFolder() + "lkutils_test.exe";
    AppPath("nimbeck_tool.exe", self);
    AppPath("nimbeck_gone.exe", "C:\\no such folder\\gone.exe");
    AppPath("nimbeck_expand.exe", "%SystemRoot%\\system32\\notepad.exe", REG_EXPAND_SZ);
    AppPath("nimbeck_empty.exe", "");
    appPaths_.push_back("nimbeck_novalue.exe");
    SetAppPath("nimbeck_novalue.exe", REG_SZ, nullptr, 0);

    EXPECT_EQ(AsciiLowerCase(FindProgram("notepad.exe")),
              AsciiLowerCase(WindowsFolder() + "\\system32\\notepad.exe"));
    EXPECT_EQ(FindProgram(self), self);
    EXPECT_EQ(FindProgram("notepad"), "");  // no extension is added
    EXPECT_EQ(FindProgram("nimbeck_tool.exe"), self);
    EXPECT_EQ(FindProgram("nimbeck_gone.exe"), "C:\\no such folder\\gone.exe");
    EXPECT_EQ(FindProgram("nimbeck_expand.exe"), "%SystemRoot%\\system32\\notepad.exe");
    EXPECT_EQ(FindProgram("nimbeck_empty.exe"), "");
    EXPECT_EQ(FindProgram("nimbeck_novalue.exe"), "");
    EXPECT_EQ(FindProgram("nimbeck_unknown.exe"), "");
    EXPECT_EQ(FindProgram(""), "");

    const auto& e = Read(
        "[Search]\r\nType=app\r\nFilename=notepad.exe\r\nParameter=a b\r\n"
        "[Full]\r\nType=app\r\nFilename=" +
        self +
        "\r\n"
        "[Key]\r\nType=app\r\nFilename=nimbeck_tool.exe\r\nIconFile=" +
        IconLibrary() +
        "\r\nIconIndex=1\r\n"
        "[Gone]\r\nType=app\r\nFilename=nimbeck_gone.exe\r\nParameter=x\r\n"
        "[Unknown]\r\nType=app\r\nFilename=nimbeck_unknown.exe\r\n"
        "[NoExt]\r\nType=app\r\nFilename=notepad\r\n"
        "[NoName]\r\nType=app\r\n");
    ASSERT_EQ(Hints(e), "Search;Full;Key;Gone;");
    EXPECT_EQ(e[0].parameter, "a b");
    EXPECT_NE(e[0].icon, nullptr);
    EXPECT_EQ(e[1].target, self);
    EXPECT_NE(e[1].icon, nullptr);
    EXPECT_EQ(e[2].target, self);
    EXPECT_EQ(e[2].colour, Colour::Yellow);
    EXPECT_EQ(e[3].target, "C:\\no such folder\\gone.exe");
    EXPECT_EQ(e[3].parameter, "x");
    EXPECT_EQ(e[3].kind, TEntryKind::Program);
}

// A search result that does not fit into the buffer is asked for again, never cut.
TEST(SearchProgram, ResultLongerThanBuffer) {
    const std::string notepad = AsciiLowerCase(WindowsFolder() + "\\system32\\notepad.exe");
    for (std::size_t size : {1u, 8u, 20u, 260u}) {
        EXPECT_EQ(AsciiLowerCase(SearchProgram("notepad.exe", size)), notepad) << size;
    }
    EXPECT_EQ(SearchProgram("nimbeck_unknown.exe", 8), "");
}

// A registry value of the wrong type ends the reading; the entries before it stay.
TEST_F(TrayListTest, WrongRegistryTypeEndsReading) {
    appPaths_.push_back("nimbeck_dword.exe");
    const DWORD number = 7;
    SetAppPath("nimbeck_dword.exe", REG_DWORD, &number, sizeof(number));
    WriteFileBytes(ListPath(),
                   "[Before]\r\nParameter=C:\\\r\n[Bad]\r\nType=app\r\nFilename=nimbeck_dword.exe\r\n"
                   "IconFile=" +
                       IconLibrary() + "\r\n[After]\r\nParameter=C:\\\r\n");
    try {
        ReadTrayList(ListPath(), Recorder());
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_NE(std::string(error.what()).find("nimbeck_dword.exe"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Hints(entries_), "Before;");
}

// The error text quotes a long program name by its first 64 characters only.
TEST_F(TrayListTest, WrongRegistryTypeQuotesLongNameBounded) {
    const DWORD number = 7;
    for (const std::size_t length : {64u, 200u}) {
        const std::string name = std::string(length - 4, 'n') + ".exe";
        appPaths_.push_back(name);
        SetAppPath(name, REG_DWORD, &number, sizeof(number));
        const std::string quoted = length <= 64 ? name : name.substr(0, 64) + "...";
        try {
            FindProgram(name);
            ADD_FAILURE() << "no error for a name of " << length;
        } catch (const AppError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Invalid data type for the default value of HKEY_LOCAL_MACHINE\\" +
                          std::string(kAppPaths) + quoted);
        }
    }
}

// A shell link object that can't be made (no COM on this thread) ends the reading too.
TEST_F(TrayListTest, LinkObjectFailureEndsReading) {
    WriteFileBytes(
        ListPath(),
        "[Before]\r\nParameter=C:\\\r\n[Link]\r\nParameter=sf:x.lnk\r\n[After]\r\nParameter=C:\\\r\n");
    std::atomic<bool> raised{false};
    std::thread worker([&] {
        try {
            ReadTrayList(ListPath(), Recorder());
        } catch (const AppError&) {
            raised = true;
        }
    });
    worker.join();
    EXPECT_TRUE(raised);
    EXPECT_EQ(Hints(entries_), "Before;");
}

// What the tray form records for each kind of entry.
TEST_F(TrayListTest, CommandLinesRecorded) {
    PIDLIST_ABSOLUTE computer = static_cast<PIDLIST_ABSOLUTE>(TextToIdList(kMyComputerText));
    WriteShortcut(folder_ + "sflinks\\Computer.lnk", computer);
    FreeIdList(computer);
    CreateDirectoryA((folder_ + "with blank").c_str(), nullptr);

    TrayArray.clear();
    {
        Tnimbeckmainform form;
        WriteFileBytes(ListPath(),
                       "[Pidl]\r\nParameter=PIDL:1f50E04FD020EA3A6910A2D808002B30309D\r\n"
                       "[Sf]\r\nParameter=sf:Computer.lnk\r\n"
                       "[Path]\r\nParameter=C:\\windows\r\n"
                       "[Blank]\r\nParameter=" +
                           folder_ +
                           "with blank\r\n"
                           "[App]\r\nType=app\r\nFilename=notepad.exe\r\nParameter=C:\\a b.txt\r\n"
                           "[AppNoParameter]\r\nType=app\r\nFilename=notepad.exe\r\n");
        ReadTrayList(ListPath(), [&form](TTrayEntry entry) { form.AddtolkList(std::move(entry)); });
        ASSERT_EQ(TrayArray.size(), 6u);
        ASSERT_EQ(form.TrayIcons.size(), 6u);
        const std::string larkspin = ProgramFolder() + "larkspin.exe";
        const std::string notepad = AsciiLowerCase(WindowsFolder() + "\\system32\\notepad.exe");
        EXPECT_EQ(TrayArray[0].ProgramFile, larkspin);
        EXPECT_EQ(TrayArray[0].Parameters, "pidl:1f50E04FD020EA3A6910A2D808002B30309D");
        EXPECT_EQ(TrayArray[1].ProgramFile, larkspin);
        EXPECT_EQ(TrayArray[1].Parameters, std::string("pidl:") + kMyComputerText);
        EXPECT_EQ(TrayArray[2].Parameters, "C:\\windows");
        EXPECT_EQ(TrayArray[3].ProgramFile, larkspin);
        EXPECT_EQ(TrayArray[3].Parameters, "\"" + folder_ + "with blank\"");
        EXPECT_EQ(AsciiLowerCase(TrayArray[4].ProgramFile), notepad);
        EXPECT_EQ(TrayArray[4].Parameters, "C:\\a b.txt");
        EXPECT_EQ(AsciiLowerCase(TrayArray[5].ProgramFile), notepad);
        EXPECT_EQ(TrayArray[5].Parameters, "");
        for (std::size_t i = 0; i < form.TrayIcons.size(); ++i) {
            EXPECT_EQ(form.TrayIcons[i]->Tag, static_cast<int>(i));
            EXPECT_NE(form.TrayIcons[i]->Icon(), nullptr);
        }
        EXPECT_EQ(form.TrayIcons[0]->Hint(), "Pidl");
    }
    TrayArray.clear();
}

// The popup menu: "Schließen" above "Ausführen", the latter the default item.
TEST(TrayForm, MenuItems) {
    Tnimbeckmainform form;
    const TMenuItem& items = form.PopupMenu1.Items;
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Items(0), form.Schlieen1);
    EXPECT_EQ(items.Items(1), form.Ausfhren1);
    EXPECT_EQ(form.Schlieen1->Caption, u8"Schlie\u00DFen");
    EXPECT_EQ(form.Ausfhren1->Caption, u8"Ausf\u00FChren");
    EXPECT_FALSE(form.Schlieen1->Default);
    EXPECT_TRUE(form.Ausfhren1->Default);
    EXPECT_EQ(form.Ausfhren1->GetParentMenu(), &form.PopupMenu1);
}
