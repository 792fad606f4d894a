// The table of system functions looked up at run time, under Wine: a function that is
// there, one that is not, a module that is not, a module left unloaded unless its entry
// may load it, one look-up per process; and the probe that loads a module only to ask.
#include "systemfunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "import_hook.h"

namespace {

constexpr TSystemModule kKernel32{L"kernel32.dll", false};
constexpr TSystemModule kNoSuchModule{L"lark-no-such-module.dll", true};
// A module of the system that nothing of this test program loads.
constexpr TSystemModule kCabinetHeld{L"cabinet.dll", false};
constexpr TSystemModule kCabinetLoaded{L"cabinet.dll", true};

constexpr TSystemFunction<DWORD(WINAPI*)()> kTickCount{kKernel32, "GetTickCount"};
constexpr TSystemFunction<DWORD(WINAPI*)()> kNoSuchFunction{kKernel32, "LarkNoSuchFunction"};
constexpr TSystemFunction<void(WINAPI*)()> kInNoSuchModule{kNoSuchModule, "GetTickCount"};
constexpr TSystemFunction<FARPROC> kCabinetIfHeld{kCabinetHeld, "FCICreate"};
constexpr TSystemFunction<FARPROC> kCabinetAnyway{kCabinetLoaded, "FCICreate"};
constexpr TSystemFunction<DWORD(WINAPI*)()> kCountedLookUp{kKernel32, "GetCurrentProcessId"};
// shell32 exports ILFree by name and as number 155; a build far ahead of any there is.
constexpr TSystemFunction<void(WINAPI*)(LPITEMIDLIST)> kILFreeByNumber{kShell32, "ILFree", 155};
constexpr TSystemFunction<void(WINAPI*)(LPITEMIDLIST)> kILFreeFromFutureBuild{kShell32, "ILFree", 155,
                                                                              999999};
constexpr TSystemFunction<FARPROC> kNoSuchNumber{kKernel32, "none", 65000};

int gLookUps = 0;
using TGetProcAddress = FARPROC(WINAPI*)(HMODULE, LPCSTR);
TGetProcAddress gGetProcAddress = nullptr;  // the system's, while the hook stands in
FARPROC WINAPI CountingGetProcAddress(HMODULE module, LPCSTR name) {
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && std::strcmp(name, "GetCurrentProcessId") == 0)
        ++gLookUps;
    return gGetProcAddress(module, name);
}

template <class F>
void* Address(F function) {
    return reinterpret_cast<void*>(function);
}

void* DirectAddress(const wchar_t* module, const char* name) {
    HMODULE handle = GetModuleHandleW(module);
    return handle == nullptr ? nullptr : reinterpret_cast<void*>(GetProcAddress(handle, name));
}

TEST(SystemFunction, TypedAddressOrNull) {
    const auto tickCount = SystemFunction<kTickCount>();
    ASSERT_NE(tickCount, nullptr);
    EXPECT_EQ(Address(tickCount), DirectAddress(L"kernel32.dll", "GetTickCount"));
    EXPECT_GT(tickCount(), 0u);  // called through its own type
    EXPECT_EQ(SystemFunction<kNoSuchFunction>(), nullptr);
    EXPECT_EQ(SystemFunction<kInNoSuchModule>(), nullptr);
    EXPECT_EQ(GetModuleHandleW(kNoSuchModule.Name), nullptr);
}

TEST(SystemFunction, AModuleIsLoadedOnlyWhereItsEntrySaysSo) {
    ASSERT_EQ(GetModuleHandleW(L"cabinet.dll"), nullptr) << "the test needs a module nobody has loaded";
    EXPECT_EQ(SystemFunction<kCabinetIfHeld>(), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"cabinet.dll"), nullptr);
    EXPECT_NE(SystemFunction<kCabinetAnyway>(), nullptr);
    EXPECT_NE(GetModuleHandleW(L"cabinet.dll"), nullptr);  // it stays, with the kept address
    EXPECT_EQ(SystemFunction<kCabinetIfHeld>(), nullptr);  // the first answer is kept
}

TEST(SystemFunction, LookedUpOncePerProcess) {
    ImportHook hook("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&CountingGetProcAddress));
    ASSERT_TRUE(hook.Active());
    gGetProcAddress = hook.Original<TGetProcAddress>();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SystemFunction<kCountedLookUp>()(), GetCurrentProcessId());
    EXPECT_EQ(gLookUps, 1);
}

// Each entry of the table resolves where its module says: in a process that holds the
// module, the same address as asking the module itself; user32 and shell32 are not
// loaded for it, shcore and shlwapi are. Wine has all but the older home of the process
// reference.
TEST(SystemFunction, TheTableUnderWine) {
    const auto same = [](auto found, const TSystemModule& module, const char* name, bool present) {
        EXPECT_EQ(Address(found), DirectAddress(module.Name, name)) << name;
        EXPECT_EQ(found != nullptr, present) << name;
    };
    same(SystemFunction<kGetDpiForWindow>(), kUser32, "GetDpiForWindow", true);
    same(SystemFunction<kGetSystemMetricsForDpi>(), kUser32, "GetSystemMetricsForDpi", true);
    same(SystemFunction<kSystemParametersInfoForDpi>(), kUser32, "SystemParametersInfoForDpi", true);
    same(SystemFunction<kGetDpiForMonitor>(), kShcore, "GetDpiForMonitor", true);
    same(SystemFunction<kSHGetImageList>(), kShell32, "SHGetImageList", true);
    same(SystemFunction<kShcoreSetProcessReference>(), kShcore, "SetProcessReference", true);
    same(SystemFunction<kShlwapiSetProcessReference>(), kShlwapi, "SetProcessReference", false);
    EXPECT_FALSE(kUser32.Load);
    EXPECT_FALSE(kShell32.Load);
    EXPECT_TRUE(kShcore.Load);
    EXPECT_TRUE(kShlwapi.Load);
}

// An entry by number: the module's function of that number, but only from its build on.
TEST(SystemFunction, ByNumberFromItsBuildOn) {
    EXPECT_GT(WindowsBuild(), 0u);
    EXPECT_EQ(Address(SystemFunction<kILFreeByNumber>()), DirectAddress(L"shell32.dll", "ILFree"));
    EXPECT_NE(SystemFunction<kILFreeByNumber>(), nullptr);
    EXPECT_EQ(SystemFunction<kILFreeFromFutureBuild>(), nullptr);
    EXPECT_EQ(SystemFunction<kNoSuchNumber>(), nullptr);
}

// The theme's entries under Wine: the window manager's call is there; the app mode is
// left out, as Wine reports a build (7601) before the one that numbered it.
TEST(SystemFunction, TheThemeEntriesUnderWine) {
    EXPECT_NE(SystemFunction<kDwmSetWindowAttribute>(), nullptr);
    EXPECT_LT(WindowsBuild(), kSetPreferredAppMode.FromBuild);
    EXPECT_EQ(SystemFunction<kSetPreferredAppMode>(), nullptr);
    EXPECT_EQ(kSetPreferredAppMode.Ordinal, 135);
}

// Asked afresh each time, and the module goes again after the question.
TEST(ModuleExports, LoadsOnlyToAsk) {
    EXPECT_TRUE(ModuleExports(L"shell32.dll", "DllGetVersion"));
    EXPECT_FALSE(ModuleExports(L"shell32.dll", "LarkNoSuchFunction"));
    EXPECT_FALSE(ModuleExports(kNoSuchModule.Name, "DllGetVersion"));
    ASSERT_EQ(GetModuleHandleW(L"msacm32.dll"), nullptr) << "the test needs a module nobody has loaded";
    EXPECT_TRUE(ModuleExports(L"msacm32.dll", "acmGetVersion"));
    EXPECT_EQ(GetModuleHandleW(L"msacm32.dll"), nullptr);
}

}  // namespace
