// The owners of handles.h on real system objects: each frees what it holds once (lists
// through the shell's task allocator, counted by the allocator spy), the out-parameter
// adapter empties its owner first and owns what the call left, and the DC scopes put
// back what they changed.
#include "handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "spy_allocator.h"

namespace {

// An owner whose deleter records what it frees, for the adapter's own rules.
std::vector<int> gFreed;
struct RecordingDeleter {
    void operator()(int* value) const {
        gFreed.push_back(*value);
        delete value;
    }
};
using RecordedOwner = std::unique_ptr<int, RecordingDeleter>;

// A call that hands out a new value through its out-parameter; what it sees there on
// entry is recorded.
int* gSeenOnEntry = reinterpret_cast<int*>(1);
void HandOut(int** out, int value) {
    gSeenOnEntry = *out;
    *out = value == 0 ? nullptr : new int(value);
}

TEST(OutParam, EmptiesTheOwnerFirstAndOwnsWhatTheCallLeft) {
    gFreed.clear();
    RecordedOwner owner(new int(1));
    HandOut(HandleOut(owner), 2);
    EXPECT_EQ(gSeenOnEntry, nullptr);  // the call never sees the old value
    EXPECT_EQ(gFreed, std::vector<int>{1});
    ASSERT_TRUE(owner);
    EXPECT_EQ(*owner, 2);
    HandOut(HandleOut(owner), 0);  // a call that leaves nothing
    EXPECT_EQ(gFreed, (std::vector<int>{1, 2}));
    EXPECT_FALSE(owner);
    owner.reset();
    EXPECT_EQ(gFreed.size(), 2u);
}

TEST(Owners, RegistryKeyThroughTheAdapter) {
    UniqueKey key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, HandleOut(key)), ERROR_SUCCESS);
    ASSERT_TRUE(key);
    HKEY raw = key.get();
    EXPECT_EQ(RegQueryInfoKeyA(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    key.reset();
    EXPECT_NE(RegQueryInfoKeyA(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
}

TEST(Owners, FileHandleTakesNoInvalidHandle) {
    EXPECT_FALSE(FileHandle(INVALID_HANDLE_VALUE));
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "lk_handles_" + std::to_string(GetCurrentProcessId());
    HANDLE raw = nullptr;
    {
        const UniqueHandle file = FileHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                         CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        ASSERT_TRUE(file);
        raw = file.get();
        DWORD flags = 0;
        EXPECT_TRUE(GetHandleInformation(raw, &flags));
    }
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(raw, &flags));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);  // closed, so deleted
}

TEST(Owners, FindHandleTakesNoInvalidHandleAndEndsTheSearch) {
    EXPECT_FALSE(FindHandle(INVALID_HANDLE_VALUE));
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    WIN32_FIND_DATAA data{};
    HANDLE raw = nullptr;
    {
        const UniqueFind search = FindHandle(FindFirstFileA((std::string(windows) + "\\*").c_str(), &data));
        ASSERT_TRUE(search);
        raw = search.get();
        EXPECT_TRUE(FindNextFileA(raw, &data));
    }
    // The search is over: the handle names nothing any more.
    SetLastError(0);
    EXPECT_FALSE(FindNextFileA(raw, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Owners, GdiObjectsIconsAndMenusAreGoneWithTheirOwners) {
    HBRUSH brush = nullptr;
    HICON icon = nullptr;
    HMENU menu = nullptr;
    {
        const UniqueBrush ownedBrush(CreateSolidBrush(RGB(1, 2, 3)));
        const UniqueIcon ownedIcon(CopyIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION))));
        const UniqueMenu ownedMenu(CreatePopupMenu());
        brush = ownedBrush.get();
        icon = ownedIcon.get();
        menu = ownedMenu.get();
        ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(IsMenu(menu));
    }
    EXPECT_EQ(GetObjectType(brush), 0u);
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(icon, &info));
    EXPECT_FALSE(IsMenu(menu));
}

// A new empty list from the shell's task allocator, as the shell hands them out.
void* NewEmptyList() {
    ComPtr<IMalloc> allocator;
    if (FAILED(SHGetMalloc(&allocator))) return nullptr;
    void* list = allocator->Alloc(2);
    if (list != nullptr) std::fill_n(static_cast<BYTE*>(list), 2, BYTE{0});
    return list;
}

void HandOutChild(PITEMID_CHILD* out) { *out = static_cast<PITEMID_CHILD>(NewEmptyList()); }

// Each kind of list owner gives its list back to the shell's task allocator, once. This
// test program links the owners' layer alone: they need no layer above for it.
TEST(Owners, IdListsGoBackToTheShellsAllocatorOnce) {
    Spy().Reset();
    std::vector<void*> lists;
    {
        const UniqueIdList plain(static_cast<LPITEMIDLIST>(NewEmptyList()));
        const UniqueAbsoluteList absolute(static_cast<PIDLIST_ABSOLUTE>(NewEmptyList()));
        const UniqueRelativeList relative(static_cast<PIDLIST_RELATIVE>(NewEmptyList()));
        UniqueChildList child;
        HandOutChild(PidlOut(child));
        lists = {plain.get(), absolute.get(), relative.get(), child.get()};
        for (void* list : lists) {
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(Spy().IsLive(list));
        }
        EXPECT_TRUE(Spy().Freed().empty());
    }
    std::vector<void*> freed = Spy().Freed();
    std::sort(freed.begin(), freed.end());
    std::sort(lists.begin(), lists.end());
    EXPECT_EQ(freed, lists);
    EXPECT_EQ(Spy().DoubleFrees(), 0);
    // No list: nothing asked of the allocator.
    Spy().Reset();
    EXPECT_EQ(FreeToShellAllocator(nullptr), S_OK);
    EXPECT_EQ(Spy().Calls(), 0);
}

LRESULT CALLBACK CountingFilter(int code, WPARAM wParam, LPARAM lParam) {
    static int calls = 0;
    if (code == MSGF_DIALOGBOX) ++calls;
    if (code == -1) return calls;  // the test's question
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Owners, AHookIsRemovedWithItsOwner) {
    MSG msg{};
    {
        const UniqueHook hook(SetWindowsHookExW(WH_MSGFILTER, CountingFilter, nullptr, GetCurrentThreadId()));
        ASSERT_TRUE(hook);
        CallMsgFilterW(&msg, MSGF_DIALOGBOX);
        EXPECT_EQ(CountingFilter(-1, 0, 0), 1);
    }
    CallMsgFilterW(&msg, MSGF_DIALOGBOX);  // no hook now: not counted
    EXPECT_EQ(CountingFilter(-1, 0, 0), 1);
}

TEST(DCScopes, SelectedObjectAndSavedStateArePutBack) {
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    const HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_PEN);
    const COLORREF colour = GetTextColor(dc.get());
    {
        const UniquePen pen(CreatePen(PS_SOLID, 1, RGB(200, 0, 0)));
        const TSelectedObject selected(dc.get(), pen.get());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
        {
            const TSavedDC saved(dc.get());
            SetTextColor(dc.get(), RGB(0, 200, 0));
            SelectObject(dc.get(), GetStockObject(WHITE_PEN));
        }
        EXPECT_EQ(GetTextColor(dc.get()), colour);
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), before);
}

}  // namespace
