// The tray icon component on a real notification area under Wine: icon ownership, the
// mouse events it raises from its callback messages, re-adding after "TaskbarCreated",
// and many components sharing one window.
#include "trayicon.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "import_hook.h"
#include "main.h"

namespace {

HICON RedIcon() {
    const std::string path = ProgramFolder() + "red.ico";
    return static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
}

bool IconAlive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return true;
}

struct Click {
    TMouseButton button;
    TShiftState shift;
    int x;
    int y;
};

void Mouse(TRxTrayIcon& icon, UINT message) {
    SendMessageA(icon.Handle(), TRxTrayIcon::kCallbackMessage, icon.Id(), static_cast<LPARAM>(message));
}

// What the notification area is asked on a window for an icon identifier, straight to
// the area: TRUE while it holds that icon.
BOOL AskArea(DWORD action, HWND window, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = id;
    return Shell_NotifyIconW(action, &data);
}

void SendTaskbarCreated(HWND window) { SendMessageA(window, RegisterWindowMessageA("TaskbarCreated"), 0, 0); }

// The components' calls of Shell_NotifyIconW, passed on to the area and written down.
struct NotifyCall {
    DWORD action;
    HWND window;
    UINT id;
    BOOL result;
};

class NotifyRecorder {
public:
    NotifyRecorder() : hook_("shell32.dll", "Shell_NotifyIconW", reinterpret_cast<void*>(&Record)) {
        current_ = this;
    }
    ~NotifyRecorder() { current_ = nullptr; }

    // The identifiers of the calls of one action, in order.
    std::vector<UINT> Ids(DWORD action) const {
        std::vector<UINT> ids;
        for (const NotifyCall& call : Calls)
            if (call.action == action) ids.push_back(call.id);
        return ids;
    }

    std::vector<NotifyCall> Calls;

private:
    static BOOL WINAPI Record(DWORD action, PNOTIFYICONDATAW data) {
        const BOOL result = current_->hook_.Original<decltype(&Shell_NotifyIconW)>()(action, data);
        current_->Calls.push_back({action, data->hWnd, data->uID, result});
        return result;
    }

    static NotifyRecorder* current_;
    ImportHook hook_;
};

NotifyRecorder* NotifyRecorder::current_ = nullptr;

// Components with the red icon, each writing down the events it raises.
struct Icons {
    explicit Icons(int count) {
        for (int k = 0; k < count; ++k) {
            auto icon = std::make_unique<TRxTrayIcon>();
            TRxTrayIcon* raw = icon.get();
            icon->OnClick = [this, raw](TComponent* sender, TMouseButton, TShiftState, int, int) {
                EXPECT_EQ(sender, raw);
                events.push_back("click " + std::to_string(raw->Tag));
            };
            icon->OnDblClick = [this, raw](TComponent* sender) {
                EXPECT_EQ(sender, raw);
                events.push_back("double " + std::to_string(raw->Tag));
            };
            icon->Tag = k;
            icon->SetIcon(RedIcon());
            all.push_back(std::move(icon));
        }
    }
    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (const auto& icon : all) ids.push_back(icon->Id());
        return ids;
    }

    std::vector<std::unique_ptr<TRxTrayIcon>> all;
    std::vector<std::string> events;
};

void RightClick(TRxTrayIcon& icon) {
    Mouse(icon, WM_RBUTTONDOWN);
    Mouse(icon, WM_RBUTTONUP);
}

// One icon of the test's own, on a window of its own, in the area for the whole run:
// Wine takes 2 s to remove the area's last icon, which every test would pay otherwise.
class AreaKeeper : public testing::Environment {
public:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AreaKeeper";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof(data);
        data.hWnd = window_;
        data.uFlags = NIF_ICON;
        data.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
        Shell_NotifyIconW(NIM_ADD, &data);
    }
    void TearDown() override {
        AskArea(NIM_DELETE, window_, 0);
        DestroyWindow(window_);
    }

private:
    HWND window_ = nullptr;
};

testing::Environment* const gAreaKeeper = testing::AddGlobalTestEnvironment(new AreaKeeper);

}  // namespace

TEST(TrayIcon, OwnsItsIcon) {
    HICON first = RedIcon();
    HICON second = RedIcon();
    ASSERT_NE(first, nullptr);
    {
        TRxTrayIcon icon;
        icon.SetHint("Red|more");
        icon.SetIcon(first);
        EXPECT_TRUE(icon.Shown());
        icon.SetIcon(second);  // the first one is destroyed
        EXPECT_FALSE(IconAlive(first));
        EXPECT_TRUE(IconAlive(second));
        EXPECT_TRUE(icon.Shown());
        icon.SetHint("changed");
        EXPECT_TRUE(icon.Shown());
    }
    EXPECT_FALSE(IconAlive(second));  // destroyed with the component
}

// The area shows icons of the small-icon size at the task bar's DPI, under Wine the
// one DPI of all monitors. An icon of another size is replaced by a copy of that size
// (the given one destroyed); one of that size is kept as it is.
TEST(TrayIcon, IconsFitTheTraySize) {
    EXPECT_EQ(TrayIconSize(), GetSystemMetrics(SM_CXSMICON));
    const std::string path = ProgramFolder() + "red.ico";
    HICON large = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    ASSERT_NE(large, nullptr);
    TRxTrayIcon icon;
    icon.SetIcon(large);
    EXPECT_TRUE(icon.Shown());
    EXPECT_FALSE(IconAlive(large));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.Icon(), &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, TrayIconSize());
    EXPECT_EQ(bitmap.bmHeight, TrayIconSize());
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    HICON fitting = RedIcon();
    icon.SetIcon(fitting);
    EXPECT_EQ(icon.Icon(), fitting);
}

TEST(TrayIcon, ZeroIconShowsNothing) {
    TRxTrayIcon icon;
    icon.SetHint("nothing");
    icon.SetIcon(nullptr);
    EXPECT_FALSE(icon.Shown());
    HICON red = RedIcon();
    icon.SetIcon(red);
    EXPECT_TRUE(icon.Shown());
    icon.SetIcon(nullptr);
    EXPECT_FALSE(icon.Shown());
    EXPECT_FALSE(IconAlive(red));
}

TEST(TrayIcon, ReaddedWhenTaskbarCreated) {
    TRxTrayIcon icon;
    icon.SetIcon(RedIcon());
    ASSERT_TRUE(icon.Shown());
    // The notification area is gone and back: the icon is added again.
    ASSERT_TRUE(AskArea(NIM_DELETE, icon.Handle(), icon.Id()));
    SendTaskbarCreated(icon.Handle());
    EXPECT_TRUE(icon.Shown());
    EXPECT_TRUE(AskArea(NIM_DELETE, icon.Handle(), icon.Id())) << "the icon was not there again";
    SendTaskbarCreated(icon.Handle());
    // Sent while the icon is still there: it stays shown.
    SendTaskbarCreated(icon.Handle());
    EXPECT_TRUE(icon.Shown());
}

TEST(TrayIcon, MouseEvents) {
    TRxTrayIcon icon;
    icon.SetIcon(RedIcon());
    std::vector<Click> clicks;
    int doubleClicks = 0;
    icon.OnClick = [&](TComponent* sender, TMouseButton button, TShiftState shift, int x, int y) {
        EXPECT_EQ(sender, &icon);
        clicks.push_back({button, shift, x, y});
    };
    icon.OnDblClick = [&](TComponent* sender) {
        EXPECT_EQ(sender, &icon);
        ++doubleClicks;
    };
    SetCursorPos(123, 45);
    Mouse(icon, WM_RBUTTONDOWN);
    Mouse(icon, WM_RBUTTONUP);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].button, mbRight);
    EXPECT_EQ(clicks[0].shift & ssRight, ssRight);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(clicks[0].x, cursor.x);
    EXPECT_EQ(clicks[0].y, cursor.y);

    // A release without a press over the icon is no click.
    Mouse(icon, WM_LBUTTONUP);
    Mouse(icon, WM_MBUTTONUP);
    EXPECT_EQ(clicks.size(), 1u);

    Mouse(icon, WM_MBUTTONDOWN);
    Mouse(icon, WM_MBUTTONUP);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].button, mbMiddle);

    // Left double click: a click for the first press, the double click, no second click.
    Mouse(icon, WM_LBUTTONDOWN);
    Mouse(icon, WM_LBUTTONUP);
    Mouse(icon, WM_LBUTTONDBLCLK);
    Mouse(icon, WM_LBUTTONUP);
    EXPECT_EQ(doubleClicks, 1);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[2].button, mbLeft);
    EXPECT_EQ(clicks[2].shift & ssLeft, ssLeft);

    // Two quick right clicks: the second press arrives as a double click message.
    Mouse(icon, WM_RBUTTONDOWN);
    Mouse(icon, WM_RBUTTONUP);
    Mouse(icon, WM_RBUTTONDBLCLK);
    Mouse(icon, WM_RBUTTONUP);
    EXPECT_EQ(clicks.size(), 5u);
    EXPECT_EQ(doubleClicks, 1);
}

// The icons of all components are added on one window, each under an identifier of its
// own, and each is in the area.
TEST(TrayIcons, ShareOneWindowWithIdsOfTheirOwn) {
    NotifyRecorder recorder;
    Icons icons(3);
    const HWND window = icons.all[0]->Handle();
    ASSERT_NE(window, nullptr);
    const std::vector<UINT> ids = icons.Ids();
    EXPECT_EQ(std::set<UINT>(ids.begin(), ids.end()).size(), 3u) << "identifiers given twice";
    EXPECT_EQ(recorder.Ids(NIM_ADD), ids);
    for (const NotifyCall& call : recorder.Calls) {
        EXPECT_EQ(call.window, window);
        EXPECT_TRUE(call.result);
    }
    for (const auto& icon : icons.all) {
        EXPECT_EQ(icon->Handle(), window);
        EXPECT_TRUE(icon->Shown());
        EXPECT_TRUE(AskArea(NIM_MODIFY, window, icon->Id()));
    }
}

// Each message reaches the component whose identifier it carries; a press on one icon
// and a release on another is no click of either; an identifier of no component is
// ignored.
TEST(TrayIcons, EventsReachTheirOwnComponent) {
    Icons icons(3);
    TRxTrayIcon& first = *icons.all[0];
    TRxTrayIcon& second = *icons.all[1];
    TRxTrayIcon& third = *icons.all[2];
    RightClick(second);
    Mouse(third, WM_LBUTTONDBLCLK);
    Mouse(first, WM_MBUTTONDOWN);
    Mouse(third, WM_MBUTTONUP);
    SendMessageA(first.Handle(), TRxTrayIcon::kCallbackMessage, third.Id() + 1000, WM_LBUTTONDBLCLK);
    SendMessageA(first.Handle(), TRxTrayIcon::kCallbackMessage, 0, WM_LBUTTONDBLCLK);
    Mouse(first, WM_MBUTTONUP);
    EXPECT_EQ(icons.events, (std::vector<std::string>{"click 1", "double 2", "click 0"}));
}

// A component that goes takes its icon out of the area; the others stay there and keep
// getting their events, and the gone one's identifier reaches nobody.
TEST(TrayIcons, RemovingOneLeavesTheOthers) {
    Icons icons(3);
    const HWND window = icons.all[0]->Handle();
    const UINT goneId = icons.all[1]->Id();
    {
        NotifyRecorder recorder;
        icons.all[1].reset();
        ASSERT_EQ(recorder.Calls.size(), 1u);
        EXPECT_EQ(recorder.Calls[0].action, static_cast<DWORD>(NIM_DELETE));
        EXPECT_EQ(recorder.Calls[0].id, goneId);
        EXPECT_TRUE(recorder.Calls[0].result);
    }
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(AskArea(NIM_MODIFY, window, goneId));
    SendMessageA(window, TRxTrayIcon::kCallbackMessage, goneId, WM_LBUTTONDBLCLK);
    RightClick(*icons.all[0]);
    Mouse(*icons.all[2], WM_LBUTTONDBLCLK);
    EXPECT_EQ(icons.events, (std::vector<std::string>{"click 0", "double 2"}));
    icons.all[2]->SetHint("still here");
    EXPECT_TRUE(icons.all[2]->Shown());
    EXPECT_TRUE(AskArea(NIM_MODIFY, window, icons.all[0]->Id()));
    EXPECT_TRUE(AskArea(NIM_MODIFY, window, icons.all[2]->Id()));
}

// A new notification area gets every icon again, in the order the components were
// made; a component without an icon adds nothing.
TEST(TrayIcons, TaskbarCreatedReaddsAllInOrder) {
    Icons icons(4);
    icons.all[2]->SetIcon(nullptr);
    const HWND window = icons.all[0]->Handle();
    for (int k : {0, 1, 3}) ASSERT_TRUE(AskArea(NIM_DELETE, window, icons.all[k]->Id()));
    NotifyRecorder recorder;
    SendTaskbarCreated(window);
    EXPECT_EQ(recorder.Ids(NIM_ADD),
              (std::vector<UINT>{icons.all[0]->Id(), icons.all[1]->Id(), icons.all[3]->Id()}));
    for (const NotifyCall& call : recorder.Calls) EXPECT_TRUE(call.result);
    for (int k : {0, 1, 3}) {
        EXPECT_TRUE(icons.all[k]->Shown());
        EXPECT_TRUE(AskArea(NIM_MODIFY, window, icons.all[k]->Id()));
    }
    EXPECT_FALSE(icons.all[2]->Shown());
}

// The window goes with the last component, also when that one goes in its own event;
// the next component gets a new window and an identifier never given before.
TEST(TrayIcons, WindowGoesWithTheLastComponent) {
    HWND window = nullptr;
    UINT lastId = 0;
    {
        Icons icons(2);
        window = icons.all[0]->Handle();
        lastId = icons.all[1]->Id();
        icons.all[0].reset();
        EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));

    auto icon = std::make_unique<TRxTrayIcon>();
    icon->SetIcon(RedIcon());
    window = icon->Handle();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_GT(icon->Id(), lastId);
    EXPECT_TRUE(icon->Shown());
    const UINT id = icon->Id();
    icon->OnDblClick = [&](TComponent*) { icon.reset(); };
    SendMessageA(window, TRxTrayIcon::kCallbackMessage, id, WM_LBUTTONDBLCLK);
    EXPECT_EQ(icon, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(AskArea(NIM_MODIFY, window, id));
}

// Closing is the components' affair: a WM_CLOSE sent to the window from outside leaves
// it and the icons in place.
TEST(TrayIcons, WindowOutlivesCloseFromOutside) {
    Icons icons(2);
    const HWND window = icons.all[0]->Handle();
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    RightClick(*icons.all[1]);
    EXPECT_EQ(icons.events, std::vector<std::string>{"click 1"});
    EXPECT_TRUE(AskArea(NIM_MODIFY, window, icons.all[0]->Id()));
}
