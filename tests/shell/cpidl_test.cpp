// Item identifier lists and their text form on the real task allocator and shell.
#include "cpidl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <random>
#include <vector>

#include "chain_shell_folder.h"
#include "comerror.h"
#include "fake_shell_folder.h"
#include "import_hook.h"
#include "shell_items.h"
#include "spy_allocator.h"
#include "test_bytes.h"
#include "test_files.h"
#include "widetext.h"

namespace {

// A list in a task-allocator block with exactly these bytes.
UniqueIdList FromBytes(const Bytes& bytes) {
    LPITEMIDLIST list = AllocIdList(static_cast<int>(bytes.size()));
    if (list != nullptr) std::memcpy(list, bytes.data(), bytes.size());
    return UniqueIdList(list);
}

Bytes RandomList(std::mt19937& random, unsigned maxItems) {
    std::vector<Bytes> items(random() % (maxItems + 1));
    for (Bytes& data : items) {
        data.resize(random() % 4 == 0 ? 0 : random() % 40);
        for (BYTE& b : data) b = static_cast<BYTE>(random());
    }
    return MakeList(items);
}

// --- A stand-in for SHGetMalloc that counts the calls and the references it hands out,
// or fails with a chosen code.

class TrackedMalloc : public IMalloc {
public:
    IMalloc* real = nullptr;
    LONG refs = 0;
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IMalloc) {
            *out = static_cast<IMalloc*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
    STDMETHODIMP_(void*) Alloc(SIZE_T size) override { return real->Alloc(size); }
    STDMETHODIMP_(void*) Realloc(void* block, SIZE_T size) override { return real->Realloc(block, size); }
    STDMETHODIMP_(void) Free(void* block) override { real->Free(block); }
    STDMETHODIMP_(SIZE_T) GetSize(void* block) override { return real->GetSize(block); }
    STDMETHODIMP_(int) DidAlloc(void* block) override { return real->DidAlloc(block); }
    STDMETHODIMP_(void) HeapMinimize() override { real->HeapMinimize(); }
};

TrackedMalloc g_tracked;
int g_getMallocCalls = 0;
HRESULT g_getMallocResult = S_OK;

HRESULT WINAPI CountingGetMalloc(IMalloc** out) {
    ++g_getMallocCalls;
    if (FAILED(g_getMallocResult)) {
        *out = nullptr;
        return g_getMallocResult;
    }
    if (g_tracked.real == nullptr) CoGetMalloc(1, &g_tracked.real);
    g_tracked.AddRef();
    *out = &g_tracked;
    return S_OK;
}

class GetMallocHook {
public:
    explicit GetMallocHook(HRESULT result = S_OK)
        : hook_("shell32.dll", "SHGetMalloc", reinterpret_cast<void*>(&CountingGetMalloc)) {
        g_getMallocCalls = 0;
        g_getMallocResult = result;
        g_tracked.refs = 0;
    }

private:
    ImportHook hook_;
};

// --- A stand-in for SHGetDesktopFolder.

int g_desktopCalls = 0;
IShellFolder* g_desktop = nullptr;  // null: fail with E_FAIL

HRESULT WINAPI CountingGetDesktopFolder(IShellFolder** out) {
    ++g_desktopCalls;
    *out = g_desktop;
    if (g_desktop == nullptr) return E_FAIL;
    g_desktop->AddRef();
    return S_OK;
}

class DesktopHook {
public:
    explicit DesktopHook(IShellFolder* desktop)
        : hook_("shell32.dll", "SHGetDesktopFolder", reinterpret_cast<void*>(&CountingGetDesktopFolder)) {
        g_desktopCalls = 0;
        g_desktop = desktop;
    }

private:
    ImportHook hook_;
};

// A shell name of every kind as UTF-16; a name at an offset is read only within its item
// (a folder could point past it, or leave out the terminator).
TEST(StrRetToWide, EveryKindAndOffsetsInsideTheItem) {
    // One item: its two-byte count, then "ab" without a terminator.
    const Bytes item = {6, 0, 'x', 'y', 'a', 'b', 0, 0};
    const auto child = reinterpret_cast<PCUITEMID_CHILD>(item.data());
    const struct {
        UINT offset;
        const wchar_t* text;
    } offsets[] = {{2, L"xyab"}, {4, L"ab"}, {5, L"b"}, {6, L""}, {60000, L""}};
    for (const auto& c : offsets) {
        STRRET name{};
        name.uType = STRRET_OFFSET;
        name.uOffset = c.offset;
        EXPECT_EQ(StrRetToWide(name, child), c.text) << c.offset;
    }
    STRRET cstr{};
    cstr.uType = STRRET_CSTR;
    std::strcpy(cstr.cStr, "plain.txt");
    EXPECT_EQ(StrRetToWide(cstr, child), L"plain.txt");

    SpyAllocator& spy = Spy();
    spy.Reset();
    STRRET wide{};
    wide.uType = STRRET_WSTR;
    wide.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(L"\u6771\u4eac")));
    ASSERT_NE(wide.pOleStr, nullptr);
    void* const block = wide.pOleStr;
    std::wcscpy(wide.pOleStr, L"\u6771\u4eac");
    EXPECT_EQ(StrRetToWide(wide, child), L"\u6771\u4eac");
    EXPECT_EQ(wide.pOleStr, nullptr);  // no longer held
    EXPECT_FALSE(spy.IsLive(block));   // and freed once
    EXPECT_EQ(spy.DoubleFrees(), 0);
}

}  // namespace

TEST(IdList, GetIdListSizeTable) {
    EXPECT_EQ(GetIdListSize(nullptr), 0);
    struct Case {
        const char* name;
        Bytes bytes;
        int size;
    };
    const Case cases[] = {
        {"empty list", MakeList({}), 2},
        {"12 and 4 data bytes", MakeList({Bytes(12, 0x11), Bytes(4, 0x22)}), 22},
        {"item without data, then one with", {0x02, 0x00, 0x03, 0x00, 0xAB, 0x00, 0x00}, 7},
        {"only items without data", MakeList({{}, {}, {}}), 8},
        {"largest item", MakeList({Bytes(65533, 0xEE)}), 65537},
    };
    for (const Case& c : cases) {
        UniqueIdList list = FromBytes(c.bytes);
        EXPECT_EQ(GetIdListSize(list.get()), c.size) << c.name;
    }
}

TEST(IdList, NextItemIdSteps) {
    UniqueIdList list = FromBytes({0x02, 0x00, 0x03, 0x00, 0xAB, 0x00, 0x00});
    const BYTE* base = reinterpret_cast<const BYTE*>(list.get());
    LPITEMIDLIST second = NextItemId(list.get());
    EXPECT_EQ(reinterpret_cast<const BYTE*>(second), base + 2);
    LPITEMIDLIST terminator = NextItemId(second);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(terminator), base + 5);
    EXPECT_EQ(NextItemId(terminator), terminator);
}

TEST(IdList, AllocIdListGivesZeroedTaskAllocatorBlocks) {
    // Control: with the spy filling new blocks, the allocator's own blocks are not zero.
    Spy().FillNewBlocks(0xA5);
    auto* probe = static_cast<BYTE*>(CoTaskMemAlloc(16));
    EXPECT_EQ(probe[7], 0xA5);
    CoTaskMemFree(probe);

    for (int size : {1, 2, 22, 4096, 65537}) {
        LPITEMIDLIST list = AllocIdList(size);
        ASSERT_NE(list, nullptr) << size;
        EXPECT_TRUE(Spy().IsLive(list)) << size;
        const BYTE* bytes = reinterpret_cast<const BYTE*>(list);
        int nonZero = 0;
        for (int i = 0; i < size; ++i) nonZero += bytes[i] != 0;
        EXPECT_EQ(nonZero, 0) << size;
        FreeIdList(list);
        EXPECT_FALSE(Spy().IsLive(list)) << size;
    }
    Spy().FillNewBlocks(-1);
}

TEST(IdList, EachCallTakesAndReleasesTheAllocator) {
    GetMallocHook hook;
    LPITEMIDLIST list = AllocIdList(8);
    EXPECT_EQ(g_getMallocCalls, 1);
    EXPECT_EQ(g_tracked.refs, 0);
    Spy().Reset();
    FreeIdList(list);
    EXPECT_EQ(g_getMallocCalls, 2);
    EXPECT_EQ(g_tracked.refs, 0);
    EXPECT_EQ(Spy().Freed(), std::vector<void*>{list});
}

TEST(IdList, FreeIdListOfNullAsksForNothing) {
    GetMallocHook hook;
    Spy().Reset();
    FreeIdList(nullptr);
    EXPECT_EQ(g_getMallocCalls, 0);
    EXPECT_EQ(Spy().Calls(), 0);
}

TEST(IdList, NoAllocatorMeansNoListAndFreeRaises) {
    LPITEMIDLIST kept = AllocIdList(2);
    ASSERT_NE(kept, nullptr);
    {
        GetMallocHook hook(E_OUTOFMEMORY);
        Spy().Reset();
        EXPECT_EQ(AllocIdList(16), nullptr);
        EXPECT_EQ(TextToIdList("1400/31C3"), nullptr);
        EXPECT_EQ(JoinIdLists(nullptr, kept), nullptr);
        try {
            FreeIdList(kept);
            ADD_FAILURE() << "FreeIdList did not raise";
        } catch (const AppError& error) {
            EXPECT_EQ(error.Code(), E_OUTOFMEMORY);
            EXPECT_EQ(std::string(error.what()), SystemErrorText(E_OUTOFMEMORY));
        }
        EXPECT_EQ(g_getMallocCalls, 4);
        EXPECT_TRUE(Spy().Allocated().empty());
        EXPECT_TRUE(Spy().Freed().empty());
        EXPECT_TRUE(Spy().IsLive(kept));
    }
    FreeIdList(kept);
}

// The message is the system's text for the code, without its line break; a code that
// has none still gets a message that names it.
TEST(ComError, SystemTextOfResultCodes) {
    for (HRESULT code : {E_OUTOFMEMORY, E_NOINTERFACE, REGDB_E_CLASSNOTREG, CO_E_NOTINITIALIZED,
                         HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), static_cast<HRESULT>(0xA0041234)}) {
        char* buffer = nullptr;
        FormatMessageA(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
        std::string expected;
        if (buffer != nullptr) {
            expected = buffer;
            LocalFree(buffer);
            expected.erase(expected.find_last_not_of("\r\n ") + 1);
        }
        if (expected.empty()) {
            char name[32];
            wsprintfA(name, "Error 0x%08lX", static_cast<unsigned long>(code));
            expected = name;
        }
        const std::string text = SystemErrorText(code);
        EXPECT_EQ(text, expected);
        try {
            RaiseComError(code);
        } catch (const AppError& error) {
            EXPECT_EQ(error.Code(), code);
            EXPECT_EQ(error.what(), text);
        }
        std::printf("  0x%08lX: %s\n", static_cast<unsigned long>(code), text.c_str());
    }
}

TEST(IdList, JoinIdListsTable) {
    const Bytes a{0x03, 0x00, 0xAA}, b{0x04, 0x00, 0xBB, 0xBB}, c{0x03, 0x00, 0xCC}, d{0x02, 0x00};
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
        out.push_back(0);
        out.push_back(0);
        return out;
    };
    struct Case {
        const char* name;
        bool nullParent;
        Bytes parent;
        Bytes child;
        Bytes joined;
    };
    const Case cases[] = {
        {"null parent", true, {}, cat({a, b}), cat({a, b})},
        {"empty parent", false, cat({}), cat({a, b}), cat({a, b})},
        {"A B + C", false, cat({a, b}), cat({c}), cat({a, b, c})},
        {"A + C D", false, cat({a}), cat({c, d}), cat({a, c, d})},
        {"A B + empty", false, cat({a, b}), cat({}), cat({a, b})},
        {"empty + empty", false, cat({}), cat({}), cat({})},
        {"dataless parent + C", false, cat({d}), cat({c}), cat({d, c})},
    };
    for (const Case& k : cases) {
        UniqueIdList parent = k.nullParent ? UniqueIdList() : FromBytes(k.parent);
        UniqueIdList child = FromBytes(k.child);
        UniqueIdList joined(JoinIdLists(parent.get(), child.get()));
        ASSERT_NE(joined, nullptr) << k.name;
        EXPECT_NE(joined.get(), child.get()) << k.name;
        EXPECT_TRUE(Spy().IsLive(joined.get())) << k.name;
        EXPECT_EQ(ListBytes(joined.get()), k.joined) << k.name;
        // The arguments are left as they were.
        EXPECT_EQ(ListBytes(parent.get()), k.nullParent ? Bytes() : k.parent) << k.name;
        EXPECT_EQ(ListBytes(child.get()), k.child) << k.name;
    }
}

// The shell's own list helpers are the oracle for sizes, stepping, cloning and joining;
// lists made by either side go back to the one task allocator.
TEST(IdList, AgreesWithTheShellOnRandomLists) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        const Bytes parentBytes = RandomList(random, 5), childBytes = RandomList(random, 5);
        LPITEMIDLIST parent = FromBytes(parentBytes).release();
        LPITEMIDLIST child = FromBytes(childBytes).release();

        // The shell's calls are typed; these lists stand for any kind.
        const auto relative = [](LPCITEMIDLIST list) { return static_cast<PCUIDLIST_RELATIVE>(list); };
        ASSERT_EQ(GetIdListSize(parent), static_cast<int>(ILGetSize(relative(parent))));
        ASSERT_EQ(GetIdListSize(child), static_cast<int>(ILGetSize(relative(child))));
        for (LPCITEMIDLIST item = parent; item->mkid.cb != 0; item = NextItemId(item)) {
            ASSERT_EQ(NextItemId(item), ILGetNext(relative(item)));
        }

        LPITEMIDLIST ours = JoinIdLists(parent, child);
        LPITEMIDLIST theirs = ILCombine(static_cast<PCIDLIST_ABSOLUTE>(parent), relative(child));
        ASSERT_EQ(ListBytes(ours), ListBytes(theirs));
        LPITEMIDLIST copy = JoinIdLists(nullptr, child);
        LPITEMIDLIST clone = ILClone(relative(child));
        ASSERT_EQ(ListBytes(copy), ListBytes(clone));

        // Shell-made lists freed by us, ours by the shell.
        Spy().Reset();
        FreeIdList(theirs);
        FreeIdList(clone);
        ILFree(static_cast<PIDLIST_RELATIVE>(ours));
        ILFree(static_cast<PIDLIST_RELATIVE>(copy));
        FreeIdList(parent);
        FreeIdList(child);
        const std::vector<void*> expected{theirs, clone, ours, copy, parent, child};
        ASSERT_EQ(Spy().Freed(), expected);
    }
}

TEST(IdListText, DecodesIntoOneTaskAllocatorBlock) {
    struct Case {
        const char* text;
        Bytes block;
    };
    const Case cases[] = {
        {"", {0x00, 0x00}},
        {"1400/31C3", {0x04, 0x00, 0x14, 0x00, 0x04, 0x00, 0x31, 0xC3, 0x00, 0x00}},
        {"/", {0x02, 0x00, 0x00, 0x00}},
        {"G1F2", {0x04, 0x00, 0x00, 0xF2, 0x00, 0x00}},
        {"ab/", {0x03, 0x00, 0xAB, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        Spy().Reset();
        UniqueIdList list(TextToIdList(c.text));
        ASSERT_NE(list, nullptr) << c.text;
        EXPECT_EQ(Spy().Allocated(), std::vector<void*>{list.get()}) << c.text;
        EXPECT_EQ(ListBytes(list.get()), c.block) << c.text;
        EXPECT_EQ(GetIdListSize(list.get()), static_cast<int>(c.block.size())) << c.text;
    }
}

TEST(IdListText, PartTooLongForACountGivesNoList) {
    UniqueIdList longest(TextToIdList("14/" + std::string(131067, 'f')));
    ASSERT_NE(longest, nullptr);
    EXPECT_EQ(GetIdListSize(longest.get()), 3 + 65535 + 2);

    for (std::size_t length : {131068u, 131069u, 200000u}) {
        Spy().Reset();
        EXPECT_EQ(TextToIdList("14/" + std::string(length, 'f') + "/15"), nullptr) << length;
        EXPECT_TRUE(Spy().Allocated().empty()) << length;
    }
}

TEST(IdListText, EncodesRealLists) {
    EXPECT_EQ(IdListToText(nullptr), "");
    struct Case {
        Bytes list;
        const char* text;
    };
    const Case cases[] = {
        {MakeList({}), ""},
        {MakeList({{0x0A, 0xFF}}), "0AFF"},
        {MakeList({{0x0A}, {}, {0x0B}}), "0A//0B"},
        {MakeList({{0x0A}, {}}), "0A/"},
        {MakeList({{}}), ""},
    };
    for (const Case& c : cases) {
        UniqueIdList list = FromBytes(c.list);
        EXPECT_EQ(IdListToText(list.get()), c.text);
    }
    // A list that the shell made comes back byte for byte.
    UniqueIdList drives(ParseName(kMyComputerName));
    ASSERT_NE(drives, nullptr);
    const std::string text = IdListToText(drives.get());
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF/"), std::string::npos) << text;
    UniqueIdList decoded(TextToIdList(text));
    EXPECT_EQ(ListBytes(decoded.get()), ListBytes(drives.get())) << text;
}

TEST(IsValidIdList, NullIsFalseWithoutAskingTheShell) {
    FakeShellFolder desktop;
    DesktopHook hook(&desktop);
    EXPECT_FALSE(IsValidIdList(nullptr));
    EXPECT_EQ(g_desktopCalls, 0);
    // Control: a list does reach the (stand-in) desktop.
    UniqueIdList empty = FromBytes(MakeList({}));
    EXPECT_TRUE(IsValidIdList(empty.get()));
    EXPECT_EQ(g_desktopCalls, 1);
}

TEST(IsValidIdList, RealShellTable) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},                                                          // the desktop
        {kMyComputerText, true},                                             // My Computer
        {"1F50E04FD020EA3A6910A2D808002B30309D/99DEADBEEF00112233", false},  // unknown child of it
    };
    for (const Case& c : cases) {
        UniqueIdList list(TextToIdList(c.text));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(IsValidIdList(list.get()), c.valid) << c.text;
    }
    UniqueIdList drive(ParseName(L"C:\\"));
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(IsValidIdList(drive.get()));
}

// Only exactly S_OK from GetDisplayNameOf makes a list valid; the name the shell
// allocated goes back to the task allocator and the desktop is released every time.
TEST(IsValidIdList, ResultCodesOfTheDesktop) {
    UniqueIdList list = FromBytes(MakeList({{0x01}}));
    struct Case {
        HRESULT result;
        bool allocates;
        bool valid;
    };
    const Case cases[] = {
        {S_OK, true, true},     {S_OK, false, true},          {S_FALSE, true, false},
        {E_FAIL, false, false}, {E_INVALIDARG, false, false},
    };
    for (const Case& c : cases) {
        FakeShellFolder desktop;
        desktop.displayNameResult = c.result;
        desktop.displayNameAllocates = c.allocates;
        DesktopHook hook(&desktop);
        Spy().Reset();
        EXPECT_EQ(IsValidIdList(list.get()), c.valid) << std::hex << c.result;
        EXPECT_EQ(desktop.references, 1) << std::hex << c.result;
        if (c.allocates) {
            EXPECT_FALSE(Spy().IsLive(desktop.lastName)) << std::hex << c.result;
        }
    }
    DesktopHook noDesktop(nullptr);
    EXPECT_FALSE(IsValidIdList(list.get()));
    EXPECT_EQ(g_desktopCalls, 1);
}

// Each folder on the way is asked for its own child, from the top; the first that gives
// no name or no folder ends the test, and the desktop is asked for the whole list only
// when every folder on the way answered. Every reference and name goes back.
TEST(IsValidIdList, AsksEachFolderOnTheWayAndStopsAtTheFirstRefusal) {
    // Items: data 'A' 0, 'B' 0, ... so that an offset name at 2 reads a letter and one at
    // 3 reads the terminating zero.
    const std::vector<Bytes> items{{'A', 0}, {'B', 0}, {'C', 0}, {'D', 0}, {'E', 0}};
    UniqueIdList list = FromBytes(MakeList(items));
    using Name = ChainShellFolder::Name;
    struct Case {
        int refusingLevel;  // -1: none
        Name name;          // how the refusing level (or every level) answers
        bool bindFails;
        bool valid;
    };
    const Case cases[] = {
        {-1, Name::Wide, false, true},  {-1, Name::Ansi, false, true},        {-1, Name::Offset, false, true},
        {0, Name::Empty, false, false}, {2, Name::Empty, false, false},       {1, Name::Fails, false, false},
        {3, Name::NotOk, false, false}, {2, Name::EmptyOffset, false, false}, {1, Name::Wide, true, false},
        {0, Name::Wide, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusingLevel);
        std::vector<ChainShellFolder> chain(items.size());
        for (std::size_t i = 0; i < chain.size(); ++i) {
            chain[i].name = c.refusingLevel < 0 ? c.name : Name::Wide;
            if (i + 1 < chain.size()) chain[i].next = &chain[i + 1];
        }
        if (c.refusingLevel >= 0) {
            ChainShellFolder& refusing = chain[static_cast<std::size_t>(c.refusingLevel)];
            if (c.bindFails) {
                refusing.bindResult = E_FAIL;
            } else {
                refusing.name = c.name;
            }
        }
        DesktopHook hook(&chain[0]);
        Spy().Reset();
        EXPECT_EQ(IsValidIdList(list.get()), c.valid);
        EXPECT_EQ(g_desktopCalls, 1);

        // Folders 0..3 hold the first four items; the last item is named with the whole
        // list by the desktop alone.
        const int reached = c.refusingLevel < 0 ? 3 : c.refusingLevel;
        for (int i = 0; i < static_cast<int>(chain.size()); ++i) {
            const ChainShellFolder& folder = chain[static_cast<std::size_t>(i)];
            std::vector<Bytes> expected;
            if (i <= reached && i < 4) expected.push_back(MakeList({items[static_cast<std::size_t>(i)]}));
            if (i == 0 && c.valid) expected.push_back(MakeList(items));
            EXPECT_EQ(folder.asked, expected) << "folder " << i;
            const bool bound = i < reached || (i == reached && c.bindFails) || (c.refusingLevel < 0 && i < 4);
            EXPECT_EQ(folder.binds, bound ? 1 : 0) << "folder " << i;
            EXPECT_EQ(folder.references, 1) << "folder " << i;
            if (folder.lastName != nullptr) {
                EXPECT_FALSE(Spy().IsLive(folder.lastName)) << "folder " << i;
            }
        }
    }
}

// An item whose count can't hold itself, or more items than a folder's list has, make no
// list; the shell is not asked.
TEST(IsValidIdList, ShapeOfTheListCheckedBeforeTheShellIsAsked) {
    struct Case {
        Bytes bytes;
        int desktopCalls;
    };
    const Case cases[] = {
        {{0x03, 0x00, 0x41, 0x01, 0x00, 0x00, 0x00}, 0},
        {MakeList(std::vector<Bytes>(kMaxIdListItems + 1, Bytes{0x41})), 0},
        {MakeList(std::vector<Bytes>(kMaxIdListItems, Bytes{0x41})), 1},  // asked; the stand-in can't bind
    };
    for (const Case& c : cases) {
        FakeShellFolder desktop;
        DesktopHook hook(&desktop);
        UniqueIdList list = FromBytes(c.bytes);
        EXPECT_FALSE(IsValidIdList(list.get())) << c.bytes.size();
        EXPECT_EQ(g_desktopCalls, c.desktopCalls) << c.bytes.size();
    }
}

// Lists of items the shell can't name (the real shell names some of them with an empty
// name, and naming a list of them as a whole takes twice as long with each further item)
// are refused at their first such item, whatever their length (690 items are more than
// a folder's list has and are refused before the shell is asked). Lists the shell made,
// deep ones included, keep their answer.
TEST(IsValidIdList, ManyUnnamedItemsRefusedAndRealListsKept) {
    std::string unknown = "0102";
    for (int i = 1; i < 690; ++i) unknown += "/0102";
    std::mt19937 random(13);
    std::string randomText;
    for (int i = 0; i < 40; ++i) {
        char part[16];
        std::snprintf(part, sizeof(part), "%s%08X", i == 0 ? "" : "/", static_cast<unsigned>(random()));
        randomText += part;
    }
    for (const std::string& text : {unknown, randomText, std::string(kMyComputerText) + "/" + unknown,
                                    unknown.substr(0, 4 * 5 * 24 - 1)}) {
        UniqueIdList list(TextToIdList(text));
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(IsValidIdList(list.get())) << text.substr(0, 80);
    }

    // A folder 24 levels below the temporary folder, My Computer, its drive C: and the
    // Control Panel inside it.
    const TempFolder temp("deep");
    std::string deep = temp.Path();
    for (int i = 0; i < 24; ++i) {
        deep += "\\d";
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep;
    }
    std::vector<UniqueIdList> lists;
    lists.emplace_back(ParseName(deep));
    lists.emplace_back(ParseName(std::wstring(L"C:\\")));
    lists.emplace_back(MyComputerList());
    lists.emplace_back(ControlPanelList());
    for (const UniqueIdList& list : lists) {
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(IsValidIdList(list.get())) << IdListToText(list.get());
        // The same list through its text form, as a command line or list file gives it.
        UniqueIdList decoded(TextToIdList(IdListToText(list.get())));
        EXPECT_TRUE(IsValidIdList(decoded.get())) << IdListToText(list.get());
    }
}

TEST(IsFolderItem, AttributeWordAsTheFolderLeavesIt) {
    UniqueIdList child = FromBytes(MakeList({{0x42}}));
    struct Case {
        FakeShellFolder::Attributes attributes;
        HRESULT result;
        bool folder;
    };
    const Case cases[] = {
        {FakeShellFolder::Attributes::LeaveUnchanged, E_FAIL, true},
        {FakeShellFolder::Attributes::LeaveUnchanged, S_OK, true},
        {FakeShellFolder::Attributes::Clear, S_OK, false},
        {FakeShellFolder::Attributes::Clear, E_FAIL, false},
        {FakeShellFolder::Attributes::SetFolder, S_OK, true},
    };
    for (const Case& c : cases) {
        FakeShellFolder folder;
        folder.attributes = c.attributes;
        folder.attributesResult = c.result;
        EXPECT_EQ(IsFolderItem(&folder, child.get()), c.folder);
        EXPECT_EQ(folder.attributeCalls, 1);
        EXPECT_EQ(folder.lastCount, 1u);
        EXPECT_EQ(folder.lastItem, child.get());
        EXPECT_EQ(folder.lastAsked, static_cast<SFGAOF>(SFGAO_FOLDER));
        EXPECT_EQ(folder.references, 1);  // borrowed, not taken over
    }
}

TEST(IsFolderItem, RealFoldersAndFiles) {
    const TempFolder root("lkfolder");
    const std::string& temp = root.Path();
    CreateDirectoryA((temp + "\\sub").c_str(), nullptr);
    CloseHandle(
        CreateFileA((temp + "\\file.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    struct Case {
        std::string path;
        bool folder;
    };
    const Case cases[] = {{temp + "\\sub", true}, {temp + "\\file.txt", false}};
    for (const Case& c : cases) {
        UniqueIdList list(ParseName(c.path));
        ASSERT_NE(list, nullptr) << c.path;
        IShellFolder* parent = nullptr;
        PCUITEMID_CHILD last = nullptr;
        ASSERT_EQ(SHBindToParent(static_cast<PCIDLIST_ABSOLUTE>(list.get()), IID_IShellFolder,
                                 reinterpret_cast<void**>(&parent), &last),
                  S_OK);
        EXPECT_EQ(IsFolderItem(parent, last), c.folder) << c.path;
        parent->Release();
    }
    // My Computer below the desktop.
    IShellFolder* desktop = nullptr;
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
    UniqueIdList drives(TextToIdList(kMyComputerText));
    EXPECT_TRUE(IsFolderItem(desktop, drives.get()));
    desktop->Release();
}

TEST(GetIdListIcon, SmallAndLargeIconOfAFolder) {
    const TempFolder temp("lkicon");
    UniqueIdList folder(ParseName(temp.Path()));
    ASSERT_NE(folder, nullptr);
    UniqueIdList drives(TextToIdList(kMyComputerText));
    for (LPCITEMIDLIST list :
         {static_cast<LPCITEMIDLIST>(folder.get()), static_cast<LPCITEMIDLIST>(drives.get())}) {
        for (bool smallIcon : {true, false}) {
            HICON icon = GetIdListIcon(list, smallIcon);
            ASSERT_NE(icon, nullptr) << smallIcon;
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bitmap{};
            GetObjectA(info.hbmMask, sizeof(bitmap), &bitmap);
            EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(smallIcon ? SM_CXSMICON : SM_CXICON)) << smallIcon;
            if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            EXPECT_TRUE(DestroyIcon(icon));
        }
    }
}
