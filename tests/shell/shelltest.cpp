/*
 * Gives shell tests a COM apartment and the tools to observe and steer shell calls. The
 * environment set up before the tests initialises COM and then registers the allocator spy, whose
 * hooks record blocks as they pass through the task allocator. An import hook swaps one address in
 * the program's import table for its own lifetime, and a folder double records what it was asked
 * and answers from its public fields. The free functions at the end build and flatten item lists
 * and make and remove temporary folders.
 */
#include "shelltest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One single-threaded apartment for the whole test process, as in both programs.
class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        Spy();
    }
    // COM stays up: the spy can't be revoked while blocks that it saw are alive.
};

// Runs during static initialisation, so the environment is registered before the tests start;
// GoogleTest takes ownership of the object.
const auto* const kComEnvironment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

}  // namespace

// The lambda runs once, on the first call. The object is deliberately not deleted, since COM keeps
// calling it until the process ends. If registration fails, the caller still gets a spy, but one
// that records nothing.
AllocatorSpy& Spy() {
    static AllocatorSpy* spy = [] {
        auto* s = new AllocatorSpy;
        const HRESULT hr = CoRegisterMallocSpy(s);
        if (FAILED(hr)) ADD_FAILURE() << "CoRegisterMallocSpy failed: " << std::hex << hr;
        return s;
    }();
    return *spy;
}

STDMETHODIMP AllocatorSpy::QueryInterface(REFIID riid, void** out) {
    if (riid == IID_IUnknown || riid == IID_IMallocSpy) {
        *out = static_cast<IMallocSpy*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(SIZE_T) AllocatorSpy::PreAlloc(SIZE_T size) {
    ++calls_;
    // PostAlloc isn't told the size, so it is kept here for the fill.
    pendingSize_ = size;
    return size;
}

STDMETHODIMP_(void*) AllocatorSpy::PostAlloc(void* actual) {
    if (actual != nullptr) {
        live_.insert(actual);
        // The allocator may reuse an address; without this, the first free of the new block could
        // pass for a second free of the old one.
        everFreed_.erase(actual);
        allocated_.push_back(actual);
        if (fill_ >= 0) std::memset(actual, fill_, pendingSize_);
    }
    return actual;
}

STDMETHODIMP_(void*) AllocatorSpy::PreFree(void* request, BOOL spyed) {
    ++calls_;
    if (request == nullptr) return nullptr;
    // Recorded before the check for a second free, so a block given back twice appears twice in
    // Freed().
    freed_.push_back(request);
    live_.erase(request);
    // A block given back twice: swallow the second free so the test can report it.
    if (!spyed && everFreed_.count(request) != 0) return nullptr;
    everFreed_.insert(request);
    return request;
}

// A reallocation may move the block, so the old address leaves the live set here and PostRealloc
// enters the new one. Neither touches the Freed() or Allocated() lists.
STDMETHODIMP_(SIZE_T) AllocatorSpy::PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) {
    ++calls_;
    if (request != nullptr) live_.erase(request);
    *newRequest = request;
    return size;
}

STDMETHODIMP_(void*) AllocatorSpy::PostRealloc(void* actual, BOOL) {
    if (actual != nullptr) live_.insert(actual);
    return actual;
}

// Walks the running program's import descriptors to the named DLL, then its functions. The name
// and address tables run in parallel, so the entry at the matching name's index holds the address
// to replace. DLL names compare without case, function names exactly.
ImportHook::ImportHook(const char* dll, const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         desc->Name != 0 && slot_ == nullptr; ++desc) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + desc->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                slot_ = reinterpret_cast<void**>(&addresses->u1.Function);
                break;
            }
        }
    }
    if (slot_ == nullptr) {
        ADD_FAILURE() << "no import of " << dll << "!" << function;
        return;
    }
    DWORD protect = 0;
    // The import table may lie in a read-only page, so it is made writable for the one store and
    // its old protection is then put back.
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protect);
    original_ = *slot_;
    *slot_ = replacement;
    VirtualProtect(slot_, sizeof(void*), protect, &protect);
}

ImportHook::~ImportHook() {
    if (slot_ == nullptr) return;
    DWORD protect = 0;
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protect);
    *slot_ = original_;
    VirtualProtect(slot_, sizeof(void*), protect, &protect);
}

STDMETHODIMP FakeFolder::QueryInterface(REFIID riid, void** out) {
    if (riid == IID_IUnknown || riid == IID_IShellFolder) {
        *out = static_cast<IShellFolder*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP FakeFolder::GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* inOut) {
    ++attributeCalls;
    lastCount = count;
    lastItem = count > 0 ? items[0] : nullptr;
    // Read before the switch below, which may overwrite the caller's flags.
    lastAsked = *inOut;
    switch (attributes) {
        case Attributes::LeaveUnchanged: break;
        case Attributes::Clear: *inOut = 0; break;
        case Attributes::SetFolder: *inOut = SFGAO_FOLDER | SFGAO_HASSUBFOLDER; break;
    }
    return attributesResult;
}

// The string is handed out even when displayNameResult is a failure; lastName lets a test ask the
// spy what became of it.
STDMETHODIMP FakeFolder::GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET* name) {
    lastName = nullptr;
    if (displayNameAllocates) {
        static const wchar_t kName[] = L"Fake";
        auto* text = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof(kName)));
        std::memcpy(text, kName, sizeof(kName));
        name->uType = STRRET_WSTR;
        name->pOleStr = text;
        lastName = text;
    } else {
        name->uType = STRRET_CSTR;
        lstrcpyA(name->cStr, "Fake");
    }
    return displayNameResult;
}

// Each item starts with its own size in two little-endian bytes, which count themselves; a zero
// size ends the list. For 04 00 AA BB 00 00, pos goes from 0 to 4 and six bytes are returned. The
// list must be terminated, as nothing else stops the walk.
std::vector<BYTE> ListBytes(LPCITEMIDLIST list) {
    if (list == nullptr) return {};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(list);
    std::size_t pos = 0;
    while (bytes[pos] != 0 || bytes[pos + 1] != 0) pos += bytes[pos] | (bytes[pos + 1] << 8);
    return std::vector<BYTE>(bytes, bytes + pos + 2);
}

LPITEMIDLIST ParseName(const std::wstring& name) {
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
    // ParseDisplayName takes a writable string, hence the copy.
    std::wstring copy = name;
    PIDLIST_RELATIVE list = nullptr;
    if (desktop->ParseDisplayName(nullptr, nullptr, &copy[0], nullptr, &list, nullptr) != S_OK) list = nullptr;
    desktop->Release();
    return list;
}

std::string MakeTempFolder(const char* stem) {
    static int serial = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    for (;;) {
        // With stem "lk" and process 120 the first name ends in "lk120_1"; if that exists, the
        // next try is "lk120_2".
        const std::string folder = std::string(temp) + stem + std::to_string(GetCurrentProcessId()) + "_" +
                                   std::to_string(++serial);
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return folder;  // the test's own checks fail
    }
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these entries would recurse into the same folder or climb to its parent.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                // DeleteFileA refuses a read-only file.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        // Closed before the removal below, because an open search handle can keep the folder in
        // place.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}
