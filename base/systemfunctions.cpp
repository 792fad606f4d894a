/*
 * Looks up system functions at run time, by name or by ordinal, through one helper that finds or
 * loads the module. The ordinal lookup first asks the running system for its build. ModuleExports
 * stands apart: it loads and releases the module for each question.
 */
#include "systemfunctions.h"

#include "handles.h"

namespace {

HMODULE SystemModule(const TSystemModule& module) noexcept {
    // GetModuleHandleW adds no reference, while a load below is never released, so addresses found
    // in that module stay valid.
    HMODULE handle = GetModuleHandleW(module.Name);
    if (handle == nullptr && module.Load) {
        handle = LoadLibraryExW(module.Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // Systems without the search flag refuse it: the usual search then.
        if (handle == nullptr) handle = LoadLibraryW(module.Name);
    }
    return handle;
}

}  // namespace

FARPROC FindSystemFunction(const TSystemModule& module, const char* name) noexcept {
    HMODULE handle = SystemModule(module);
    if (handle == nullptr) return nullptr;
    return GetProcAddress(handle, name);
}

FARPROC FindSystemFunction(const TSystemModule& module, WORD ordinal, DWORD fromBuild) noexcept {
    // An unknown build counts as 0, so an entry with a nonzero fromBuild is then refused.
    if (ordinal == 0 || WindowsBuild() < fromBuild) return nullptr;
    HMODULE handle = SystemModule(module);
    if (handle == nullptr) return nullptr;
    return GetProcAddress(handle, MAKEINTRESOURCEA(ordinal));
}

DWORD WindowsBuild() noexcept {
    // The kernel's own report: GetVersionEx answers what the program's manifest claims.
    using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return 0;
    const auto getVersion =
        reinterpret_cast<TRtlGetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (getVersion == nullptr) return 0;
    OSVERSIONINFOW info{};
    // RtlGetVersion needs the structure's size filled in before the call; it returns 0 for
    // success.
    info.dwOSVersionInfoSize = sizeof(info);
    if (getVersion(&info) != 0) return 0;
    return info.dwBuildNumber;
}

bool ModuleExports(const wchar_t* module, const char* name) noexcept {
    // Loads are counted, so releasing this one leaves a module that was already loaded in place.
    const UniqueModule loaded(LoadLibraryW(module));
    if (!loaded) return false;
    return GetProcAddress(loaded.get(), name) != nullptr;
}
