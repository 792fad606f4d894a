// The tray icon component on a real notification area under Wine: icon ownership, the
// mouse events it raises from its callback messages, re-adding after "TaskbarCreated".
#include "trayicon.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <vector>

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
    SendMessageA(icon.Handle(), TRxTrayIcon::kCallbackMessage, 0, static_cast<LPARAM>(message));
}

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
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof(data);
    data.hWnd = icon.Handle();
    data.uID = 0;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
    SendMessageA(icon.Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(icon.Shown());
    EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data)) << "the icon was not there again";
    SendMessageA(icon.Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    // Sent while the icon is still there: it stays shown.
    SendMessageA(icon.Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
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
