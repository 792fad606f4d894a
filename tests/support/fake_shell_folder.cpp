/*
 * Answers shell folder calls from the test's settings, with a heap-made enumerator and icon source
 * beside it. The enumerator writes a running index into each list it makes, and the folder reads
 * that byte back to find the entry in `items`, so a list keeps its meaning only while the order of
 * the items stands. The two heap objects delete themselves with their last reference, while the
 * folder only counts its own.
 */
#include "fake_shell_folder.h"

#include <cstring>
#include <cwchar>

#include "cpidl.h"
#include "textbytes.h"

namespace {

// A heap object handed to the code under test, deleted with its last reference.
template <class Interface, const IID& InterfaceId>
class Counted : public Interface {
public:
    // Virtual because Release deletes through this base: without it the enumerator's destructor,
    // which lowers the live count, would not run.
    virtual ~Counted() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == InterfaceId) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is kept in a local, since `references_` is gone once the object has deleted
        // itself.
        const int left = --references_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

private:
    // The first reference belongs to whoever receives the new object, so the creating calls hand
    // it out without AddRef and one Release ends it.
    int references_ = 1;
};

class IconSource final : public Counted<IExtractIconW, IID_IExtractIconW> {
public:
    STDMETHODIMP GetIconLocation(UINT, LPWSTR file, UINT size, int* index, UINT* flags) override {
        wchar_t path[MAX_PATH] = {};
        GetSystemDirectoryW(path, MAX_PATH);
        const std::wstring location = std::wstring(path) + L"\\shell32.dll";
        // `size` counts characters with the terminator: a path of 31 characters needs room for 32.
        if (location.size() + 1 > size) return E_FAIL;
        std::wmemcpy(file, location.c_str(), location.size() + 1);
        *index = 0;
        *flags = 0;
        return S_OK;
    }
    // S_FALSE tells the caller to extract the icon itself from the location given above.
    STDMETHODIMP Extract(LPCWSTR, UINT, HICON*, HICON*, UINT) override { return S_FALSE; }
};

class Enumerator final : public Counted<IEnumIDList, IID_IEnumIDList> {
public:
    // `live` points at a counter in the folder, so the folder must outlive its enumerators.
    Enumerator(int count, int* live) : count_(count), live_(live) { ++*live_; }
    ~Enumerator() override { --*live_; }
    STDMETHODIMP Next(ULONG wanted, PITEMID_CHILD* lists, ULONG* fetched) override {
        if (fetched != nullptr) *fetched = 0;
        // Lists are given one at a time; a request for several gets S_FALSE and nothing, even
        // while items remain.
        if (wanted != 1 || next_ >= count_) return S_FALSE;
        // Item 4 becomes 03 00 04 00 00. Only bytes 0 and 2 are written here, so the zeros must
        // come from AllocIdList. One byte holds the index, which limits a folder to 256 items.
        LPITEMIDLIST list = AllocIdList(5);  // count 3, the index, terminator
        reinterpret_cast<BYTE*>(list)[0] = 3;
        reinterpret_cast<BYTE*>(list)[2] = static_cast<BYTE>(next_++);
        lists[0] = static_cast<PITEMID_CHILD>(list);
        if (fetched != nullptr) *fetched = 1;
        return S_OK;
    }
    STDMETHODIMP Skip(ULONG) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override {
        next_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumIDList** result) override {
        *result = nullptr;
        return E_NOTIMPL;
    }

private:
    int count_;
    int* live_;
    int next_ = 0;
};

}  // namespace

int FakeShellFolder::IndexOf(LPCITEMIDLIST list) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(list);
    // The count 3 covers its own two bytes and one data byte. Null, an empty list (count 0) and
    // items of another size give -1.
    if (bytes == nullptr || ReadLe16(bytes) != 3) return -1;
    return bytes[2];
}

const FakeShellFolder::Item* FakeShellFolder::Find(LPCITEMIDLIST list) const {
    const int index = IndexOf(list);
    // The sign is tested before the cast, which would turn -1 into a huge index. The pointer
    // returned goes into `items` and is good only until that vector changes.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(index)];
}

STDMETHODIMP FakeShellFolder::QueryInterface(REFIID riid, void** object) {
    if (riid == IID_IUnknown || riid == IID_IShellFolder) {
        *object = static_cast<IShellFolder*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP FakeShellFolder::EnumObjects(HWND, SHCONTF flags, IEnumIDList** result) {
    enumFlags.push_back(flags);
    if (enumFails) {
        *result = nullptr;
        return E_FAIL;
    }
    *result = new Enumerator(static_cast<int>(items.size()), &liveEnumerators);
    return S_OK;
}

STDMETHODIMP FakeShellFolder::BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID riid, void** object) {
    *object = nullptr;
    if (bindTarget == nullptr) return E_FAIL;
    // The target's QueryInterface takes the reference that the caller must give back.
    return bindTarget->QueryInterface(riid, object);
}

STDMETHODIMP FakeShellFolder::BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void** object) {
    *object = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FakeShellFolder::CompareIDs(LPARAM, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b) {
    ++compareCalls;
    // A list that isn't the double's own reaches the comparison as -1. By default 1 against 2
    // gives 0xFFFF: the low word reads as -1, yet the HRESULT still counts as success.
    return compare(IndexOf(a), IndexOf(b));
}

STDMETHODIMP FakeShellFolder::CreateViewObject(HWND, REFIID, void** object) {
    *object = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FakeShellFolder::GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY lists, SFGAOF* inOut) {
    ++attributeCalls;
    lastCount = count;
    // Only the pointer is kept, so a test may compare it but not read through it once the list is
    // freed.
    lastItem = count > 0 ? lists[0] : nullptr;
    // Saved before the switch below, which may overwrite the word.
    lastAsked = *inOut;
    switch (attributes) {
        case Attributes::FromItems:
            for (UINT k = 0; k < count; ++k) {
                // Asked for folder and subfolder bits, an item with both and one with only the
                // folder bit leave the folder bit. Unknown lists are skipped.
                if (const Item* item = Find(lists[k])) *inOut &= item->attributes;
            }
            break;
        case Attributes::LeaveUnchanged:
            break;
        case Attributes::Clear:
            *inOut = 0;
            break;
        case Attributes::SetFolder:
            *inOut = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
            break;
    }
    return attributesResult;
}

STDMETHODIMP FakeShellFolder::GetUIObjectOf(HWND, UINT count, PCUITEMID_CHILD_ARRAY lists, REFIID riid, UINT*,
                                            void** object) {
    const Item* item = count == 1 ? Find(lists[0]) : nullptr;
    // Only a found item can refuse its icon; an unknown list, or a count other than 1, still gets
    // a source.
    if (riid == IID_IExtractIconW && (item == nullptr || !item->iconFails)) {
        *object = static_cast<IExtractIconW*>(new IconSource());
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP FakeShellFolder::GetDisplayNameOf(PCUITEMID_CHILD list, SHGDNF, STRRET* name) {
    // Cleared first, so that after a failure or an in-place answer it doesn't still show an
    // earlier string.
    lastName = nullptr;
    const Item* item = Find(list);
    if (item != nullptr && item->nameFails) return E_FAIL;
    const std::wstring text = item != nullptr ? item->name : L"Fake";
    if (displayNameAllocates) {
        // Room for the terminator too: a name of 3 characters takes 8 bytes.
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
        std::memcpy(copy, text.c_str(), bytes);
        name->uType = STRRET_WSTR;
        name->pOleStr = copy;
        lastName = copy;
    } else {
        name->uType = STRRET_CSTR;
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, name->cStr, sizeof(name->cStr), nullptr, nullptr);
    }
    // The name is filled in even when this is a failure code, so a string may come with an error.
    return displayNameResult;
}
