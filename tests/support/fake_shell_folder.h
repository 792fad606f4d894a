#pragma once
// A hand-written IShellFolder test double: a folder of named items with given
// attributes, a comparison chosen by the test, result codes set by the test, and a
// record of what it was asked. An item's list is a one-item list whose single data byte
// is the item's index; a list that names no item of the double gets the name "Fake" and
// leaves the attribute word alone.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

class FakeShellFolder : public IShellFolder {
public:
    struct Item {
        std::wstring name;
        SFGAOF attributes = 0;
        bool nameFails = false;  // GetDisplayNameOf fails for this item
        bool iconFails = false;  // GetUIObjectOf gives no icon source for this item
    };
    std::vector<Item> items;

    // The index of the item a list names; -1 when it is no one-item list of the double.
    static int IndexOf(LPCITEMIDLIST list);

    // GetAttributesOf: what the folder does with the caller's attribute word, and the
    // result code it gives; every call is recorded.
    enum class Attributes {
        FromItems,       // keeps the bits that every listed item has
        LeaveUnchanged,  // does not touch the word
        Clear,           // clears it
        SetFolder,       // sets it to SFGAO_FOLDER | SFGAO_HASSUBFOLDER, whatever was asked
    };
    Attributes attributes = Attributes::FromItems;
    HRESULT attributesResult = S_OK;
    int attributeCalls = 0;
    UINT lastCount = 0;
    LPCITEMIDLIST lastItem = nullptr;
    SFGAOF lastAsked = 0;

    // GetDisplayNameOf: the item's name with this result code, as a task-allocator
    // string (STRRET_WSTR) or in the answer itself (STRRET_CSTR).
    HRESULT displayNameResult = S_OK;
    bool displayNameAllocates = true;
    void* lastName = nullptr;  // the string handed out last

    // CompareIDs: a comparison of two item indexes; the default orders by index.
    std::function<HRESULT(int, int)> compare = [](int a, int b) {
        return static_cast<HRESULT>(
            static_cast<unsigned short>(static_cast<short>(a < b ? -1 : (a > b ? 1 : 0))));
    };
    int compareCalls = 0;

    std::vector<SHCONTF> enumFlags;         // every EnumObjects call's flags
    bool enumFails = false;                 // EnumObjects fails and gives no enumerator
    int liveEnumerators = 0;                // enumerators handed out and not yet released
    FakeShellFolder* bindTarget = nullptr;  // what BindToObject gives; it fails when null

    // The double lives on the test's stack: references are counted, never deleted, so
    // that a test can see that every one taken was given back. 1 is the test's own.
    int references = 1;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP EnumObjects(HWND, SHCONTF flags, IEnumIDList** result) override;
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID riid, void** object) override;
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void** object) override;
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b) override;
    STDMETHODIMP CreateViewObject(HWND, REFIID, void** object) override;
    STDMETHODIMP GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY lists, SFGAOF* inOut) override;
    // Every item shows the first icon of shell32.dll, so that the system image list has
    // an index for it; an item whose icon fails gets no icon source.
    STDMETHODIMP GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID riid, UINT*, void** object) override;
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD list, SHGDNF, STRRET* name) override;
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override {
        return E_NOTIMPL;
    }

private:
    const Item* Find(LPCITEMIDLIST list) const;
};
