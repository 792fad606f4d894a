// larkspin's main form opened and closed many times in one process, each time the way a
// run of the program goes: created (settings, banner, desktop folder), shown, its menu
// popped up on a folder and drawn, a submenu opened and drawn, the menu closed, the form
// destroyed and the unit finalised. Run by tests/soak/soak.py, not by the test command.
//   LARK_SOAK_CYCLES   how many times (default 100)
// After each cycle it checks that every identifier list of the item table went back to
// the task allocator once, and prints one line to stdout:
//   cycle=<n> lists=<lists of the table> left=<blocks of the cycle still live>
//   windows=<windows of the process> handles=<kernel handles>
// and the same line to stderr, where the soak script pairs it with Wine's GDI trace.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "cpidl.h"
#include "mainform.h"
#include "spy_allocator.h"
#include "test_files.h"

namespace {

int CountHandles() {
    int count = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM data) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId()) {
        ++*reinterpret_cast<int*>(data);
        EnumChildWindows(window, CountWindow, data);
    }
    return TRUE;
}

int CountWindows() {
    int count = 0;
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// While the menu is up: the first item (the folder) is chosen and opened, then the menu
// is closed. The menu's own loop takes the keys from the thread's queue.
HWND gKeyWindow = nullptr;
int gTick = 0;

void CALLBACK MenuTimer(HWND, UINT, UINT_PTR id, DWORD) {
    switch (++gTick) {
        case 1:
            PostMessageA(gKeyWindow, WM_KEYDOWN, VK_DOWN, 0);
            break;
        case 2:
            PostMessageA(gKeyWindow, WM_KEYDOWN, VK_RIGHT, 0);
            break;
        default:
            KillTimer(nullptr, id);
            EndMenu();
            break;
    }
}

std::string ProgramPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

TEST(LarkspinSoak, OpenAndCloseManyTimes) {
    const char* env = std::getenv("LARK_SOAK_CYCLES");
    const int cycles = env != nullptr ? std::atoi(env) : 100;
    const TempFolder temp("soak");
    const std::string& folder = temp.Path();
    ASSERT_TRUE(CreateDirectoryA((folder + "\\A folder").c_str(), nullptr));
    for (int i = 0; i < 8; ++i) {
        MakeFile(folder + "\\A folder\\inner" + std::to_string(i) + ".txt");
        MakeFile(folder + "\\file" + std::to_string(i) + ".txt");
    }

    Application.Initialize();
    Application.SetTitle("Larkspin");
    POINT at{};
    GetCursorPos(&at);
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        Spy().Reset();
        auto form = std::make_unique<Tlarkspinmainform>();
        form->CreateForm();
        form->Show();
        form->Params = {ProgramPath(), folder};
        gKeyWindow = form->lkMainMenu.WindowHandle();
        gTick = 0;
        SetTimer(nullptr, 0, 250, MenuTimer);
        form->lkMainMenu.Popup(at.x, at.y);
        ASSERT_GE(gTick, 3) << "the menu closed before it was used, cycle " << cycle;

        std::vector<void*> lists;
        for (TMenuRecord* record : form->State()->MenuList) {
            if (record->IdList != nullptr) lists.push_back(record->IdList);
        }
        ASSERT_GE(lists.size(), 17u) << "the folder and its submenu were listed, cycle " << cycle;

        // Blocks handed out during the cycle so far; from here on, what the end frees.
        std::vector<void*> allocated = Spy().Allocated();
        Spy().Reset();
        form->DestroyForm();
        form.reset();
        larkspinmainform = nullptr;
        Application.OnDeactivate = nullptr;
        // Let the closed windows' last messages go.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);

        for (void* list : lists) {
            ASSERT_EQ(std::count(Spy().Freed().begin(), Spy().Freed().end(), list), 1) << "cycle " << cycle;
        }
        allocated.insert(allocated.end(), Spy().Allocated().begin(), Spy().Allocated().end());
        const auto left = std::count_if(allocated.begin(), allocated.end(),
                                        [](void* block) { return Spy().IsLive(block); });
        char line[160];
        std::snprintf(line, sizeof(line), "cycle=%d lists=%zu left=%ld windows=%d handles=%d\n", cycle,
                      lists.size(), static_cast<long>(left), CountWindows(), CountHandles());
        std::fputs(line, stdout);
        std::fflush(stdout);
        std::fputs(line, stderr);
        std::fflush(stderr);
    }
}

}  // namespace
