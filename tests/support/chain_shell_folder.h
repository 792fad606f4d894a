#pragma once
// A shell folder double for walks down a list: level i of a chain of folders, whose
// child names and binds as the test sets (each level its own object, BindToObject gives
// the next one). It records the items it was asked to name, as bytes.
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "fake_shell_folder.h"
#include "shell_items.h"

class ChainShellFolder : public FakeShellFolder {
public:
    enum class Name { Wide, Ansi, Offset, Empty, EmptyOffset, Fails, NotOk };
    Name name = Name::Wide;
    HRESULT bindResult = S_OK;
    ChainShellFolder* next = nullptr;      // what BindToObject gives
    std::vector<std::vector<BYTE>> asked;  // the items asked for their names, as bytes
    int binds = 0;

    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF, STRRET* out) override {
        asked.push_back(ListBytes(item));
        switch (name) {
            case Name::Wide:
            case Name::Empty: {
                const wchar_t* text = name == Name::Wide ? L"Folder" : L"";
                const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
                out->uType = STRRET_WSTR;
                out->pOleStr = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
                std::memcpy(out->pOleStr, text, bytes);
                lastName = out->pOleStr;
                return S_OK;
            }
            case Name::Ansi:
                out->uType = STRRET_CSTR;
                lstrcpyA(out->cStr, "Folder");
                return S_OK;
            case Name::Offset:
            case Name::EmptyOffset:
                // The name stands in the item itself: its data starts at offset 2.
                out->uType = STRRET_OFFSET;
                out->uOffset = name == Name::Offset ? 2 : 3;
                return S_OK;
            case Name::Fails:
                return E_FAIL;
            case Name::NotOk:
                out->uType = STRRET_CSTR;
                lstrcpyA(out->cStr, "Folder");
                return S_FALSE;
        }
        return E_FAIL;
    }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID riid, void** out) override {
        ++binds;
        *out = nullptr;
        if (FAILED(bindResult)) return bindResult;
        if (next == nullptr || riid != IID_IShellFolder) return E_NOINTERFACE;
        next->AddRef();
        *out = static_cast<IShellFolder*>(next);
        return S_OK;
    }
};
