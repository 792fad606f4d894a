// The one way a window is tied to its object: messages from WM_NCCREATE on, errors shown
// by the application's guard, nothing of the teardown reaching the object.
#include "ownedwindow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "application.h"

namespace {

constexpr UINT kFail = WM_APP + 1;

class TRecordingHost : public TWindowHost {
public:
    TRecordingHost() {
        WNDCLASSW wc{};
        wc.lpszClassName = L"UiOwnedWindowTest";
        window.Create(wc, 0, "owned \u6771\u4eac \U0001F600", WS_POPUP, 0, 0, 10, 10, nullptr);
    }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        if (handleAtFirst == nullptr) handleAtFirst = window.Handle();
        if (message == kFail) throw std::runtime_error("failed in a message");
        return window.Default(message, wParam, lParam);
    }

    std::vector<UINT> messages;
    HWND handleAtFirst = nullptr;
    TOwnedWindow window{*this};
};

TEST(OwnedWindow, TiedFromCreationUntilDestroyed) {
    TRecordingHost host;
    HWND window = host.window.Handle();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(host.handleAtFirst, window);  // known to the host from the first message on
    // A Unicode window (typed characters arrive as UTF-16) with its UTF-8 title.
    EXPECT_TRUE(IsWindowUnicode(window));
    wchar_t title[32] = {};
    GetWindowTextW(window, title, 32);
    EXPECT_EQ(std::wstring(title), L"owned \u6771\u4eac \U0001F600");

    host.messages.clear();
    host.window.Destroy();
    EXPECT_EQ(host.window.Handle(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(host.messages.empty());  // not even WM_DESTROY
    host.window.Destroy();               // nothing left to destroy
}

TEST(OwnedWindow, ErrorOfAMessageIsHandledByTheApplication) {
    std::vector<std::string> errors;
    Application.OnException = [&](TComponent*, const std::exception& e) { errors.push_back(e.what()); };
    {
        TRecordingHost host;
        EXPECT_EQ(SendMessageA(host.window.Handle(), kFail, 0, 0), 0);
        // A second window of the same class: the class is registered once.
        TRecordingHost second;
        EXPECT_NE(second.window.Handle(), nullptr);
    }
    Application.OnException = nullptr;
    EXPECT_EQ(errors, std::vector<std::string>{"failed in a message"});
}

}  // namespace
