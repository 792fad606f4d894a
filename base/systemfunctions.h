#pragma once
// The system functions that not every Windows version has. The programs must start on
// systems without them, so none is imported: each is looked up by name at run time, the
// first time it is asked for, and the answer (its address, or null where the system
// lacks it) is kept for the process's life.
//
// The table below is the one place that names such a function: its module, its
// exported name and its exact type. A caller asks for an entry and gets a typed
// pointer or null:
//
//     if (const auto dpiForWindow = SystemFunction<kGetDpiForWindow>()) dpi = dpiForWindow(window);
//
// A further function is one more line of the table.
#include <windows.h>
#include <shellscalingapi.h>
#include <unknwn.h>

#include <type_traits>

// A module the table's functions come from. Load: loaded when the process has not
// loaded it yet (it then stays loaded, as the functions found in it are kept);
// otherwise a module the process does not hold already has none of the functions.
struct TSystemModule {
    const wchar_t* Name;
    bool Load;
};

inline constexpr TSystemModule kUser32{L"user32.dll", false};    // always loaded
inline constexpr TSystemModule kShell32{L"shell32.dll", false};  // linked by both programs
inline constexpr TSystemModule kShcore{L"shcore.dll", true};     // Windows 8.1 and later
inline constexpr TSystemModule kShlwapi{L"shlwapi.dll", true};
inline constexpr TSystemModule kUxtheme{L"uxtheme.dll", true};
inline constexpr TSystemModule kDwmapi{L"dwmapi.dll", true};  // Vista and later

// One entry: the function's module and exported name; F is the exact pointer type.
// A function the module exports by number only has its Ordinal (Name then only says
// what it is), and FromBuild, the first Windows build whose module has that function at
// that number: before it the number may be another function, and the entry is null.
template <class F>
struct TSystemFunction {
    using Type = F;
    const TSystemModule& Module;
    const char* Name;
    WORD Ordinal = 0;
    DWORD FromBuild = 0;
};

// -- The table ------------------------------------------------------------------------
// Windows 10 (1607) and later: DPI per window, and metrics and parameters at any DPI.
inline constexpr TSystemFunction<UINT(WINAPI*)(HWND)> kGetDpiForWindow{kUser32, "GetDpiForWindow"};
inline constexpr TSystemFunction<int(WINAPI*)(int, UINT)> kGetSystemMetricsForDpi{kUser32,
                                                                                  "GetSystemMetricsForDpi"};
inline constexpr TSystemFunction<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT)> kSystemParametersInfoForDpi{
    kUser32, "SystemParametersInfoForDpi"};
// Windows 8.1 and later: the DPI of a monitor.
inline constexpr TSystemFunction<HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*)>
    kGetDpiForMonitor{kShcore, "GetDpiForMonitor"};
// The system image lists of every size (older systems export it by number only).
inline constexpr TSystemFunction<HRESULT(WINAPI*)(int, REFIID, void**)> kSHGetImageList{kShell32,
                                                                                        "SHGetImageList"};
// The process reference that shell extensions hold on to: in shcore on Windows 8 and
// later, in shlwapi before.
inline constexpr TSystemFunction<void(WINAPI*)(IUnknown*)> kShcoreSetProcessReference{kShcore,
                                                                                      "SetProcessReference"};
inline constexpr TSystemFunction<void(WINAPI*)(IUnknown*)> kShlwapiSetProcessReference{kShlwapi,
                                                                                       "SetProcessReference"};
// Windows 10 1809 and later, by number only: the process's menus follow the user's dark
// app theme when asked with 1 (1809 took a BOOL there, where 1 asks the same).
inline constexpr TSystemFunction<int(WINAPI*)(int)> kSetPreferredAppMode{kUxtheme, "SetPreferredAppMode", 135,
                                                                         17763};
// A window's look asked of the desktop window manager (the corner preference from
// Windows 11 on; older systems refuse what they don't know).
inline constexpr TSystemFunction<HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD)> kDwmSetWindowAttribute{
    kDwmapi, "DwmSetWindowAttribute"};
// -------------------------------------------------------------------------------------

// The address of module!name, or null: the module is taken from the process, or loaded
// when module.Load says so. Asks every time; SystemFunction keeps the answer.
FARPROC FindSystemFunction(const TSystemModule& module, const char* name) noexcept;
// The same for a function exported by number: null on a build before fromBuild.
FARPROC FindSystemFunction(const TSystemModule& module, WORD ordinal, DWORD fromBuild) noexcept;
// The build number of the running Windows as the system itself reports it (not as a
// compatibility layer might show it to the program); 0 when it can't be told.
DWORD WindowsBuild() noexcept;

// The entry's function, or null where the system lacks it. Looked up on the first call,
// once per process (each entry is its own template instance).
template <const auto& Function>
auto SystemFunction() noexcept {
    using F = typename std::remove_reference_t<decltype(Function)>::Type;
    static const F address = reinterpret_cast<F>(reinterpret_cast<void*>(
        Function.Ordinal != 0 ? FindSystemFunction(Function.Module, Function.Ordinal, Function.FromBuild)
                              : FindSystemFunction(Function.Module, Function.Name)));
    return address;
}

// Whether module exports name, asked afresh: the module is loaded for the question and
// released after it (LoadLibrary, GetProcAddress, FreeLibrary), whether or not the
// process holds it already. False when the module can't be loaded.
bool ModuleExports(const wchar_t* module, const char* name) noexcept;
