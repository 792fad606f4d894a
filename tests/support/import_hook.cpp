/*
 * Redirects one function imported by the running program, by overwriting its slot in the import
 * address table, and restores the old address on destruction. Calls made by other modules through
 * their own tables are not affected. Hooks on the same function must end in reverse order, as each
 * restores what it found.
 */
#include "import_hook.h"

#include <gtest/gtest.h>

#include <cstring>

ImportHook::ImportHook(const char* dll, const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         desc->Name != 0 && slot_ == nullptr; ++desc) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + desc->Name), dll) != 0) continue;
        // The two arrays run in parallel: the first keeps the names, the second holds the loaded
        // addresses, so both must advance together.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal has no name to read.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                slot_ = reinterpret_cast<void**>(&addresses->u1.Function);
                break;
            }
        }
    }
    if (slot_ == nullptr) {
        // This fails the test without stopping it; the null slot then keeps the destructor from
        // writing.
        ADD_FAILURE() << "no import of " << dll << "!" << function;
        return;
    }
    original_ = *slot_;
    Write(replacement);
}

ImportHook::~ImportHook() {
    if (slot_ != nullptr) Write(original_);
}

void ImportHook::Write(void* value) {
    DWORD protect = 0;
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protect);
    *slot_ = value;
    VirtualProtect(slot_, sizeof(void*), protect, &protect);
}
