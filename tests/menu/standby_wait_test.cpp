// The standby's wait on real windows and processes: it takes the first well-formed
// hand-over and refuses the rest, ends when the process it waits for ends or when it is
// told to close, and gives a parameter text the form's command line as a start would.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "handles.h"
#include "mainform.h"
#include "standby.h"
#include "standbylink.h"

namespace {

// This process's standby window, once there is one (null after timeoutMs).
HWND FindOwnStandby(DWORD timeoutMs = 20000) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < until) {
        HWND window = nullptr;
        while ((window = FindWindowExW(HWND_MESSAGE, window, kStandbyClass, nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == GetCurrentProcessId()) return window;
        }
        Sleep(10);
    }
    return nullptr;
}

LRESULT SendBlock(HWND window, ULONG_PTR tag, const std::string& bytes) {
    COPYDATASTRUCT block{};
    block.dwData = tag;
    block.cbData = static_cast<DWORD>(bytes.size());
    block.lpData = bytes.empty() ? nullptr : const_cast<char*>(bytes.data());
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block), SMTO_NORMAL, 10000,
                             &answer)) {
        return -1;
    }
    return static_cast<LRESULT>(answer);
}

std::string Encoded(const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(EncodeStandbyData(text, bytes));
    return bytes;
}

}  // namespace

TEST(StandbyWait, TakesTheFirstGoodHandOverOnly) {
    const std::string text = u8"\"Z:\\tmp\\Gr\u00FC\u00DFe Ordner\" ignored";
    std::vector<LRESULT> answers;
    std::thread sender([&] {
        const HWND window = FindOwnStandby();
        if (window == nullptr) return;
        answers.push_back(SendBlock(window, kStandbyTag + 1, Encoded(text)));          // another tag
        answers.push_back(SendBlock(window, kStandbyTag, Encoded(text).substr(1)));    // odd length
        answers.push_back(SendBlock(window, kStandbyTag, std::string("a\0\0\0", 4)));  // a zero unit
        answers.push_back(SendBlock(window, kStandbyTag, Encoded(text)));              // taken
    });
    std::string parameters;
    const bool arrived = WaitInStandby(GetCurrentProcessId(), parameters);
    sender.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(answers, (std::vector<LRESULT>{FALSE, FALSE, FALSE, TRUE}));
    EXPECT_EQ(parameters, text);
    // The window went with the wait: nimbeck finds no standby in this process any more.
    EXPECT_EQ(FindOwnStandby(0), nullptr);
    // The form's command line is the one "larkspin.exe <text>" gives.
    const std::vector<std::string> params = StandbyParams(parameters);
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[1], u8"Z:\\tmp\\Gr\u00FC\u00DFe Ordner");
    EXPECT_EQ(params[2], "ignored");
    EXPECT_EQ(StandbyParams(std::string()).size(), 1u);
}

TEST(StandbyWait, EndsWithTheProcessItWaitsFor) {
    // A process of our own, suspended until it is ended while the standby waits.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=None";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(self, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               nullptr, &startup, &info));
    const UniqueHandle process(info.hProcess);
    const UniqueHandle thread(info.hThread);
    std::atomic<bool> sawWindow{false};
    std::thread ender([&] {
        sawWindow = FindOwnStandby() != nullptr;
        TerminateProcess(process.get(), 0);
    });
    std::string parameters = "kept";
    EXPECT_FALSE(WaitInStandby(info.dwProcessId, parameters));
    ender.join();
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(parameters, "kept");
    EXPECT_EQ(FindOwnStandby(0), nullptr);
}

TEST(StandbyWait, EndsWhenToldToClose) {
    std::thread closer([] {
        const HWND window = FindOwnStandby();
        if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
    });
    std::string parameters;
    EXPECT_FALSE(WaitInStandby(GetCurrentProcessId(), parameters));
    closer.join();
}

TEST(StandbyWait, EndsAtOnceWithoutAProcessToWaitFor) {
    std::string parameters;
    // Process ids are multiples of four: no process has this one.
    EXPECT_FALSE(WaitInStandby(0xFFFFFFFDu, parameters));
    EXPECT_EQ(FindOwnStandby(0), nullptr);
}
