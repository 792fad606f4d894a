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

// One entry: the function's module and exported name; F is the exact pointer type.
template <class F>
struct TSystemFunction {
    using Type = F;
    const TSystemModule& Module;
    const char* Name;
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
// -------------------------------------------------------------------------------------

// The address of module!name, or null: the module is taken from the process, or loaded
// when module.Load says so. Asks every time; SystemFunction keeps the answer.
FARPROC FindSystemFunction(const TSystemModule& module, const char* name) noexcept;

// The entry's function, or null where the system lacks it. Looked up on the first call,
// once per process (each entry is its own template instance).
template <const auto& Function>
auto SystemFunction() noexcept {
    using F = typename std::remove_reference_t<decltype(Function)>::Type;
    static const F address =
        reinterpret_cast<F>(reinterpret_cast<void*>(FindSystemFunction(Function.Module, Function.Name)));
    return address;
}

// Whether module exports name, asked afresh: the module is loaded for the question and
// released after it (LoadLibrary, GetProcAddress, FreeLibrary), whether or not the
// process holds it already. False when the module can't be loaded.
bool ModuleExports(const wchar_t* module, const char* name) noexcept;
