#pragma once
// Test support for the shell layer under a real shell: a COM apartment for the whole
// test process, a counting spy on the task allocator, a way to stand in for one
// imported system function, and a hand-written IShellFolder double.
#include <windows.h>
#include <shlobj.h>

#include <set>
#include <string>
#include <vector>

// Watches the task allocator for the whole process (a spy can't be revoked while blocks
// it saw are alive). The shell allocates and caches blocks of its own, so tests look at
// the blocks they own, never at totals.
class AllocatorSpy : public IMallocSpy {
public:
    // Every block handed out while the spy was registered and not yet given back.
    bool IsLive(const void* block) const { return live_.count(const_cast<void*>(block)) != 0; }
    // Blocks given back, in order, since the last Reset.
    const std::vector<void*>& Freed() const { return freed_; }
    // Blocks handed out since the last Reset.
    const std::vector<void*>& Allocated() const { return allocated_; }
    // Every call into the allocator (null frees included) since the last Reset.
    int Calls() const { return calls_; }
    void Reset() { freed_.clear(); allocated_.clear(); calls_ = 0; }
    // While set, every new block is filled with this byte before the caller sees it.
    void FillNewBlocks(int value) { fill_ = value; }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T size) override;
    STDMETHODIMP_(void*) PostAlloc(void* actual) override;
    STDMETHODIMP_(void*) PreFree(void* request, BOOL spyed) override;
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override;
    STDMETHODIMP_(void*) PostRealloc(void* actual, BOOL) override;
    STDMETHODIMP_(void*) PreGetSize(void* request, BOOL) override { return request; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreDidAlloc(void* request, BOOL) override { return request; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}

private:
    std::set<void*> live_;
    std::set<void*> everFreed_;
    std::vector<void*> freed_;
    std::vector<void*> allocated_;
    int calls_ = 0;
    SIZE_T pendingSize_ = 0;
    int fill_ = -1;
};

// The process's spy, registered on first use (COM is initialised by then).
AllocatorSpy& Spy();

// Replaces the address that this program imports for dll!function with replacement,
// and puts the original back when it goes out of scope. The shell layer is linked into
// the test program, so its calls go through this program's import table.
class ImportHook {
public:
    ImportHook(const char* dll, const char* function, void* replacement);
    ~ImportHook();
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    void* Original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

// An IShellFolder double whose GetAttributesOf and GetDisplayNameOf do what a test
// sets; every other method fails. It counts its references.
class FakeFolder : public IShellFolder {
public:
    enum class Attributes { LeaveUnchanged, Clear, SetFolder };
    Attributes attributes = Attributes::LeaveUnchanged;
    HRESULT attributesResult = E_FAIL;
    HRESULT displayNameResult = S_OK;
    bool displayNameAllocates = true;  // hand out a task-allocator string (STRRET_WSTR)
    void* lastName = nullptr;          // the string handed out last
    int attributeCalls = 0;
    UINT lastCount = 0;
    LPCITEMIDLIST lastItem = nullptr;
    SFGAOF lastAsked = 0;
    LONG refs = 1;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs)); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&refs)); }
    STDMETHODIMP ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* inOut) override;
    STDMETHODIMP GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name) override;
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override { return E_NOTIMPL; }
};

// Bytes of a list, terminator included; empty for null.
std::vector<BYTE> ListBytes(LPCITEMIDLIST list);
// An absolute list for a path or parsing name, parsed by the desktop; null on failure.
LPITEMIDLIST ParseName(const std::wstring& name);
// A fresh empty folder under the temporary folder, removed with its files by the caller.
std::string MakeTempFolder(const char* stem);
void RemoveTree(const std::string& folder);
