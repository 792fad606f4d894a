#include "systemfunctions.h"

#include "handles.h"

FARPROC FindSystemFunction(const TSystemModule& module, const char* name) noexcept {
    HMODULE handle = GetModuleHandleW(module.Name);
    if (handle == nullptr && module.Load) {
        handle = LoadLibraryExW(module.Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // Systems without the search flag refuse it: the usual search then.
        if (handle == nullptr) handle = LoadLibraryW(module.Name);
    }
    if (handle == nullptr) return nullptr;
    return GetProcAddress(handle, name);
}

bool ModuleExports(const wchar_t* module, const char* name) noexcept {
    const UniqueModule loaded(LoadLibraryW(module));
    if (!loaded) return false;
    return GetProcAddress(loaded.get(), name) != nullptr;
}
