// Shortcut files written through the shell link object and read back as lists, the
// "sflinks" folder beside the program, and the errors of the link object.
#include "shortcut.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "comerror.h"
#include "cpidl.h"
#include "designator.h"
#include "import_hook.h"
#include "shell_items.h"
#include "spy_allocator.h"
#include "test_files.h"
#include "textbytes.h"
#include "utf.h"

using Microsoft::WRL::ComPtr;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool CanOpenForWriting(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// A folder beside a stand-in program file, with its "sflinks" folder and a real target.
class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = folder_.Path();
        program_ = root_ + "\\larkspin.exe";
        target_ = root_ + "\\Target Folder";
        ASSERT_TRUE(CreateDirectoryA((root_ + "\\sflinks").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(target_.c_str(), nullptr));
    }
    // Where a designator "sf:<name>" leads.
    std::string SfPath(const std::string& designator) const {
        const Designator d = ParseDesignator(designator);
        EXPECT_EQ(d.kind, DesignatorKind::Shortcut) << designator;
        return SfLinkPath(program_, d.payload);
    }
    void WriteFolderShortcut(const std::string& name) {
        WriteShortcutToPath(root_ + "\\sflinks\\" + name, target_);
    }

    TempFolder folder_{"lkshortcut"};
    std::string root_, program_, target_;
};

}  // namespace

TEST_F(ShortcutTest, ToARealFolder) {
    WriteFolderShortcut("Folder.lnk");
    Spy().Reset();
    UniqueIdList list(ShortcutToIdList(SfPath("sf:Folder.lnk")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Spy().IsLive(list.get()));
    char path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListA(static_cast<PCIDLIST_ABSOLUTE>(list.get()), path));
    EXPECT_STRCASEEQ(path, target_.c_str());
    EXPECT_TRUE(IsValidIdList(list.get()));
}

TEST_F(ShortcutTest, ToMyComputer) {
    UniqueIdList drives(TextToIdList(kMyComputerText));
    WriteShortcut(root_ + "\\sflinks\\Drives.lnk", static_cast<PCIDLIST_ABSOLUTE>(drives.get()));
    UniqueIdList list(ShortcutToIdList(SfPath("Sf:Drives.lnk")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(IdListToText(list.get()), kMyComputerText);
    EXPECT_TRUE(IsValidIdList(list.get()));
}

// Nothing is added to the name and nothing but a shortcut with a target gives a list.
TEST_F(ShortcutTest, NoListFromAnythingElse) {
    WriteFolderShortcut("Drives.lnk");
    WriteFileBytes(root_ + "\\sflinks\\notes.lnk", std::string("hello, this is not a shortcut\r\n"));
    WriteFileBytes(root_ + "\\sflinks\\empty.lnk", std::string());
    WriteShortcut(Utf8ToWide(root_ + "\\sflinks\\Blank.lnk"), [](IShellLinkW*) {});
    const std::string cases[] = {
        SfPath("sf:Missing.lnk"),
        SfPath("sf:Drives"),  // only "Drives.lnk" exists
        SfPath("sf:notes.lnk"),
        SfPath("sf:empty.lnk"),
        SfPath("sf:Blank.lnk"),  // a shortcut without a target
        SfPath("sf:"),           // the folder itself
        root_ + "\\nothere\\x.lnk",
        "",
    };
    for (const std::string& path : cases) {
        EXPECT_EQ(ShortcutToIdList(path), nullptr) << path;
    }
}

// A cut or damaged shortcut gives null or a list, never a fault (the link object itself
// reads past the end of a cut target list). A list is a well-formed task-allocator block.
TEST_F(ShortcutTest, CutAndDamagedShortcuts) {
    WriteFolderShortcut("Full.lnk");
    const std::string full = ReadFile(root_ + "\\sflinks\\Full.lnk");
    ASSERT_GT(full.size(), 80u);
    ASSERT_EQ(full[20] & 1, 1);  // it carries a target list
    const std::size_t listSize = ReadLe16(reinterpret_cast<const std::uint8_t*>(full.data()) + 76);
    const std::size_t listEnd = 78 + listSize;
    ASSERT_LE(listEnd, full.size());
    const std::string path = root_ + "\\sflinks\\Cut.lnk";

    std::size_t lists = 0;
    for (std::size_t length = 0; length <= full.size(); ++length) {
        WriteFileBytes(path, full.substr(0, length));
        LPITEMIDLIST list = ShortcutToIdList(path);
        // Without the whole list there is no list; with it, the list comes back even when
        // later parts of the file are missing.
        EXPECT_EQ(list != nullptr, length >= listEnd) << length;
        if (list == nullptr) continue;
        ++lists;
        EXPECT_TRUE(Spy().IsLive(list)) << length;
        EXPECT_EQ(ListBytes(list), ListBytes(reinterpret_cast<LPCITEMIDLIST>(full.data() + 78))) << length;
        FreeIdList(list);
    }
    std::printf("  %zu of %zu cut lengths gave the list\n", lists, full.size() + 1);

    struct Damage {
        const char* name;
        std::size_t offset;
        std::string bytes;
    };
    const Damage damages[] = {
        {"count of 1", 78, std::string("\x01\x00", 2)},
        {"count past the list", 78, "\xF0\x7F"},
        {"list size beyond the file", 76, "\xFF\xFF"},
        {"list size without the terminator", 76, std::string("\x04\x00", 2)},
        {"other header class", 4, "\x02"},
    };
    for (const Damage& d : damages) {
        std::string damaged = full;
        damaged.replace(d.offset, d.bytes.size(), d.bytes);
        WriteFileBytes(path, damaged);
        EXPECT_EQ(ShortcutToIdList(path), nullptr) << d.name;
    }
}

// A list section larger than its list: the link object reads the rest of the file from
// the section's end and takes seconds over it (13 s for 64 bytes more under Wine), so such
// a file gives no list, as in the listing. So does a section beyond the file's end.
TEST_F(ShortcutTest, ListSectionLargerThanItsList) {
    WriteFolderShortcut("Whole.lnk");
    const std::string whole = ReadFile(root_ + "\\sflinks\\Whole.lnk");
    const std::size_t listSize = ReadLe16(reinterpret_cast<const std::uint8_t*>(whole.data()) + 76);
    const std::size_t rest = whole.size() - 78 - listSize;
    ASSERT_GT(rest, 64u);
    UniqueIdList list(ShortcutToIdList(SfPath("sf:Whole.lnk")));
    EXPECT_NE(list, nullptr);
    for (std::size_t extra : {std::size_t{2}, std::size_t{64}, rest, rest + 1}) {
        std::string larger = whole;
        const std::size_t size = listSize + extra;
        larger[76] = static_cast<char>(size & 0xFF);
        larger[77] = static_cast<char>(size >> 8);
        WriteFileBytes(root_ + "\\sflinks\\Larger.lnk", larger);
        EXPECT_EQ(ShortcutToIdList(SfPath("sf:Larger.lnk")), nullptr) << extra << " bytes more";
    }
}

// Shortcut files under a device's name, a FIFO that another process holds open (its read
// would wait for ever) and the device namespace give no list, and nothing waits; a whole
// shortcut beside them still gives its list.
TEST_F(ShortcutTest, DevicesAndFifos) {
    WriteFolderShortcut("Good.lnk");
    const std::string whole = ReadFile(root_ + "\\sflinks\\Good.lnk");
    for (const char* name : {"COM1.lnk", "LPT1.lnk", "aux.lnk", "NUL.lnk", "nul .lnk"}) {
        WriteFileBytes(root_ + "\\sflinks\\" + name, whole);  // a real file, made as the name stands
        EXPECT_EQ(ShortcutToIdList(SfPath(std::string("sf:") + name)), nullptr) << name;
    }
    EXPECT_EQ(ShortcutToIdList(SfPath("sf:..\\sflinks\\COM1.lnk")), nullptr);
    EXPECT_EQ(ShortcutToIdList("\\\\.\\COM1"), nullptr);
    EXPECT_EQ(ShortcutToIdList("\\\\.\\pipe\\lk_shortcut"), nullptr);
    const std::string fifo = root_ + "\\sflinks\\pipe.lnk";
    ASSERT_TRUE(MakeHostFifo(fifo));
    const FifoHolder holder(fifo);
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(ShortcutToIdList(SfPath("sf:pipe.lnk")), nullptr);
    // Names that only look like devices are ordinary files.
    for (const char* name : {"com1x.lnk", "console.lnk", "nul-notes.lnk"}) {
        WriteFileBytes(root_ + "\\sflinks\\" + name, whole);
        UniqueIdList list(ShortcutToIdList(SfPath(std::string("sf:") + name)));
        EXPECT_NE(list, nullptr) << name;
    }
    UniqueIdList list(ShortcutToIdList(SfPath("sf:Good.lnk")));
    EXPECT_NE(list, nullptr);
}

// A file name in any script, given in UTF-8, reaches the file: letters of the Western
// code page as before, and names that no single code page holds.
TEST_F(ShortcutTest, FileNameInAnyScript) {
    const char* const names[] = {
        "\u00C4rger \u00E9t\u00E9.lnk",
        "\u6771\u4eac.lnk",
        "\u041f\u0440\u0438\u0432\u0435\u0442 \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.lnk",
        "\U0001F600 \u05e9\u05dc\u05d5\u05dd.lnk",
    };
    for (const char* name : names) {
        WriteShortcut(Utf8ToWide(root_ + "\\sflinks\\" + name), [&](IShellLinkW* link) {
            ASSERT_EQ(link->SetPath(Utf8ToWide(target_).c_str()), S_OK);
        });
        UniqueIdList list(ShortcutToIdList(SfPath(std::string("sf:") + name)));
        EXPECT_NE(list, nullptr) << name;
    }
    // Bytes that are no UTF-8 stand for their Western letters: the name as the 8-bit
    // text of a Western system still finds the file.
    UniqueIdList western(ShortcutToIdList(SfPath("sf:\xC4rger \xE9t\xE9.lnk")));
    EXPECT_NE(western, nullptr);
}

// Reading needs no write access: a shortcut that nobody may open for writing still
// gives its target.
TEST_F(ShortcutTest, ReadOnlyShortcut) {
    WriteFolderShortcut("Locked.lnk");
    const std::string path = root_ + "\\sflinks\\Locked.lnk";

    // Held open by another without write sharing.
    {
        HANDLE holder =
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(CanOpenForWriting(path));
        UniqueIdList list(ShortcutToIdList(path));
        EXPECT_NE(list, nullptr);
        CloseHandle(holder);
    }

    // Immutable on the host file system (as root a read-only attribute stops nobody).
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) GTEST_SKIP() << "not under Wine";
    char* hostPath = unixName(Utf8ToWide(path).c_str());
    ASSERT_NE(hostPath, nullptr);
    const std::string host = hostPath;
    HeapFree(GetProcessHeap(), 0, hostPath);

    // chattr runs as a host program; wait until its change shows.
    auto chattr = [&](const char* flag, bool writable) {
        std::string command = std::string("/usr/bin/chattr ") + flag + " \"" + host + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            return false;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        for (int i = 0; i < 200; ++i) {
            if (CanOpenForWriting(path) == writable) return true;
            Sleep(25);
        }
        return false;
    };
    if (!chattr("+i", false)) GTEST_SKIP() << "chattr +i did not take on " << host;
    struct Unlock {
        std::function<bool(const char*, bool)> chattr;
        ~Unlock() { chattr("-i", true); }
    } unlock{chattr};

    // Control: opening the link for reading and writing is refused.
    ComPtr<IPersistFile> file;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&file)), S_OK);
    EXPECT_NE(file->Load(Utf8ToWide(path).c_str(), STGM_READWRITE), S_OK);

    Spy().Reset();
    UniqueIdList list(ShortcutToIdList(path));
    ASSERT_NE(list, nullptr);
    char target[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListA(static_cast<PCIDLIST_ABSOLUTE>(list.get()), target));
    EXPECT_STRCASEEQ(target, target_.c_str());
}

// --- Errors of the shell link object, with a stand-in for CoCreateInstance.

namespace {

// An object that offers IUnknown and, when it has a real link to lend, that link's
// IShellLinkW (the interface the reader asks for), but never IPersistFile.
class PartialLink : public IUnknown {
public:
    IShellLinkW* lend = nullptr;
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown) {
            *out = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == IID_IShellLinkW && lend != nullptr) return lend->QueryInterface(riid, out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
};

struct CreateCall {
    CLSID clsid{};
    IUnknown* outer = reinterpret_cast<IUnknown*>(1);
    DWORD context = 0;
    IID iid{};
};
CreateCall g_create;
HRESULT g_createResult = S_OK;
IUnknown* g_created = nullptr;

HRESULT WINAPI FakeCoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
    g_create = {clsid, outer, context, iid};
    *out = nullptr;
    if (FAILED(g_createResult)) return g_createResult;
    g_created->AddRef();
    *out = g_created;
    return S_OK;
}

}  // namespace

TEST(ShortcutErrors, LinkObjectFailuresRaise) {
    ComPtr<IShellLinkW> realLink;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&realLink)),
              S_OK);
    PartialLink bare, linkOnly;
    linkOnly.lend = realLink.Get();

    struct Case {
        const char* name;
        HRESULT createResult;
        PartialLink* object;
        HRESULT raised;
    };
    const Case cases[] = {
        {"class not registered", REGDB_E_CLASSNOTREG, nullptr, REGDB_E_CLASSNOTREG},
        {"COM not initialised", CO_E_NOTINITIALIZED, nullptr, CO_E_NOTINITIALIZED},
        {"no IShellLinkW", S_OK, &bare, E_NOINTERFACE},
        {"no IPersistFile", S_OK, &linkOnly, E_NOINTERFACE},
    };
    ImportHook hook("ole32.dll", "CoCreateInstance", reinterpret_cast<void*>(&FakeCoCreateInstance));
    for (const Case& c : cases) {
        g_createResult = c.createResult;
        g_created = c.object;
        try {
            ShortcutToIdList("C:\\x.lnk");
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const AppError& error) {
            EXPECT_EQ(error.Code(), c.raised) << c.name;
            EXPECT_EQ(std::string(error.what()), SystemErrorText(c.raised)) << c.name;
        }
        EXPECT_TRUE(IsEqualCLSID(g_create.clsid, CLSID_ShellLink)) << c.name;
        EXPECT_EQ(g_create.outer, nullptr) << c.name;
        EXPECT_EQ(g_create.context, static_cast<DWORD>(CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER)) << c.name;
        EXPECT_TRUE(IsEqualIID(g_create.iid, IID_IUnknown)) << c.name;
        if (c.object != nullptr) {
            EXPECT_EQ(c.object->refs, 1) << c.name << ": references left behind";
        }
    }
    // The lent link got back every reference that was taken.
    EXPECT_EQ(realLink.Get()->AddRef(), 2u);
    realLink.Get()->Release();
}
