#pragma once
// A hand-written IShellFolder test double: a folder of named items with given
// attributes, a comparison chosen by the test, and a record of the enumeration flags.
// Items are one-item lists whose single data byte is the item's index.
#include <windows.h>
#include <shlobj.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "cpidl.h"

class FakeFolder : public IShellFolder {
public:
    struct Item {
        std::wstring name;
        SFGAOF attributes = 0;
        bool nameFails = false;  // GetDisplayNameOf fails for this item
    };

    std::vector<Item> items;
    // Comparison of two item indexes; the default orders by index.
    std::function<HRESULT(int, int)> compare = [](int a, int b) {
        return static_cast<HRESULT>(static_cast<unsigned short>(static_cast<short>(a < b ? -1 : (a > b ? 1 : 0))));
    };
    std::vector<SHCONTF> enumFlags;  // every EnumObjects call's flags
    int compareCalls = 0;
    bool enumFails = false;  // EnumObjects fails and gives no enumerator
    FakeFolder* bindTarget = nullptr;  // what BindToObject gives; it fails when null
    int references = 1;  // the test's own reference; the double lives on its stack
    int liveEnumerators = 0;  // enumerators handed out and not yet released

    static int IndexOf(LPCITEMIDLIST list) { return reinterpret_cast<const BYTE*>(list)[2]; }

    // IUnknown. The double lives on the test's stack: references are counted, never
    // deleted, so that a test can see that every one taken was given back.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IShellFolder) {
            *object = static_cast<IShellFolder*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF flags, IEnumIDList** result) override {
        enumFlags.push_back(flags);
        if (enumFails) {
            *result = nullptr;
            return E_FAIL;
        }
        *result = new Enumerator(static_cast<int>(items.size()), &liveEnumerators);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID riid, void** object) override {
        *object = nullptr;
        if (bindTarget == nullptr) return E_FAIL;
        return bindTarget->QueryInterface(riid, object);
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b) override {
        ++compareCalls;
        return compare(IndexOf(a), IndexOf(b));
    }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY lists, SFGAOF* inOut) override {
        for (UINT k = 0; k < count; ++k) *inOut &= items.at(static_cast<std::size_t>(IndexOf(lists[k]))).attributes;
        return S_OK;
    }
    // Every item shows the first icon of shell32.dll, so that the system image list has
    // an index for it.
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID riid, UINT*,
                                            void** object) override {
        if (riid == IID_IExtractIconW) {
            *object = static_cast<IExtractIconW*>(new IconSource());
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD list, SHGDNF, STRRET* name) override {
        const Item& item = items.at(static_cast<std::size_t>(IndexOf(list)));
        if (item.nameFails) return E_FAIL;
        const std::size_t bytes = (item.name.size() + 1) * sizeof(wchar_t);
        name->uType = STRRET_WSTR;
        name->pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        std::wmemcpy(name->pOleStr, item.name.c_str(), item.name.size() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override {
        return E_NOTIMPL;
    }

private:
    // A heap object handed to the listing, deleted with its last reference.
    template <class Interface, const IID& InterfaceId>
    class Counted : public Interface {
    public:
        virtual ~Counted() = default;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
            if (riid == IID_IUnknown || riid == InterfaceId) {
                *object = static_cast<Interface*>(this);
                AddRef();
                return S_OK;
            }
            *object = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
        ULONG STDMETHODCALLTYPE Release() override {
            const int left = --references_;
            if (left == 0) delete this;
            return static_cast<ULONG>(left);
        }

    private:
        int references_ = 1;
    };

    class IconSource final : public Counted<IExtractIconW, IID_IExtractIconW> {
    public:
        HRESULT STDMETHODCALLTYPE GetIconLocation(UINT, LPWSTR file, UINT size, int* index, UINT* flags) override {
            wchar_t path[MAX_PATH] = {};
            GetSystemDirectoryW(path, MAX_PATH);
            const std::wstring location = std::wstring(path) + L"\\shell32.dll";
            if (location.size() + 1 > size) return E_FAIL;
            std::wmemcpy(file, location.c_str(), location.size() + 1);
            *index = 0;
            *flags = 0;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE Extract(LPCWSTR, UINT, HICON*, HICON*, UINT) override { return S_FALSE; }
    };

    class Enumerator final : public Counted<IEnumIDList, IID_IEnumIDList> {
    public:
        Enumerator(int count, int* live) : count_(count), live_(live) { ++*live_; }
        ~Enumerator() override { --*live_; }
        HRESULT STDMETHODCALLTYPE Next(ULONG wanted, PITEMID_CHILD* lists, ULONG* fetched) override {
            if (fetched != nullptr) *fetched = 0;
            if (wanted != 1 || next_ >= count_) return S_FALSE;
            LPITEMIDLIST list = AllocIdList(5);  // count 3, the index, terminator
            reinterpret_cast<BYTE*>(list)[0] = 3;
            reinterpret_cast<BYTE*>(list)[2] = static_cast<BYTE>(next_++);
            lists[0] = static_cast<PITEMID_CHILD>(list);
            if (fetched != nullptr) *fetched = 1;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE Reset() override {
            next_ = 0;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE Clone(IEnumIDList** result) override {
            *result = nullptr;
            return E_NOTIMPL;
        }

    private:
        int count_;
        int* live_;
        int next_ = 0;
    };
};
