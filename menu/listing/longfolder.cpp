#include "longfolder.h"

#include <shobjidl.h>

#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "cpidl.h"
#include "listcore.h"
#include "widetext.h"

static_assert(kHiddenFileAttribute == FILE_ATTRIBUTE_HIDDEN,
              "the attribute the shell's enumeration hides by");

namespace {

// The find data of one entry, handed to the shell's parsing through the bind context:
// the parser then makes the item from these facts and does not look for the file.
class TFindDataBinding : public IFileSystemBindData {
public:
    explicit TFindDataBinding(const WIN32_FIND_DATAW& entry) : entry_(entry) {}
    TFindDataBinding(const TFindDataBinding&) = delete;
    TFindDataBinding& operator=(const TFindDataBinding&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IFileSystemBindData)) {
            *object = static_cast<IFileSystemBindData*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE SetFindData(const WIN32_FIND_DATAW* entry) override {
        if (entry == nullptr) return E_POINTER;
        entry_ = *entry;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFindData(WIN32_FIND_DATAW* entry) override {
        if (entry == nullptr) return E_POINTER;
        *entry = entry_;
        return S_OK;
    }

private:
    virtual ~TFindDataBinding() = default;

    std::atomic<ULONG> references_{1};
    WIN32_FIND_DATAW entry_;
};

}  // namespace

bool GetInFolderName(IShellFolder* folder, PCUITEMID_CHILD item, std::wstring& name) {
    name.clear();
    STRRET text{};
    if (FAILED(folder->GetDisplayNameOf(item, SHGDN_INFOLDER | SHGDN_FORPARSING, &text))) return false;
    name = StrRetToWide(text, item);
    return !name.empty();
}

bool GetLongFolderPath(PCIDLIST_ABSOLUTE folder, std::wstring& path) {
    path.clear();
    if (folder == nullptr) return false;
    UniqueAbsoluteList part(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(nullptr, folder)));
    if (!part) return false;
    // The names of the items taken off the end, the last one first.
    std::vector<std::wstring> names;
    for (;;) {
        wchar_t whole[MAX_PATH] = {};
        // The shell cuts a path that does not fit (Wine) or gives none (Windows): a path
        // shorter than 259 characters is whole.
        if (SHGetPathFromIDListW(part.get(), whole) && !PathMayBeCut(wcslen(whole))) {
            path = whole;
            break;
        }
        if (GetIdListSize(part.get()) <= 2) return false;  // the desktop: no path to build on
        ComPtr<IShellFolder> parent;
        PCUITEMID_CHILD last = nullptr;
        if (FAILED(SHBindToParent(part.get(), IID_PPV_ARGS(&parent), &last)) || !parent) return false;
        // Only a file-system item's name is a step of a path.
        SFGAOF attributes = SFGAO_FILESYSTEM;
        if (FAILED(parent->GetAttributesOf(1, &last, &attributes)) || (attributes & SFGAO_FILESYSTEM) == 0) {
            return false;
        }
        std::wstring name;
        if (!GetInFolderName(parent.Get(), last, name)) return false;
        names.push_back(std::move(name));
        if (!ILRemoveLastID(part.get())) return false;
    }
    for (auto name = names.rbegin(); name != names.rend(); ++name) path = JoinPath(path, *name);
    return true;
}

TLongFolderItems::TLongFolderItems(IShellFolder* desktop, IShellFolder* listed, const std::wstring& path,
                                   bool includeHidden)
    : desktop_(desktop),
      listed_(listed),
      root_(path.substr(0, PathRootLength(path))),
      includeHidden_(includeHidden) {
    // Without a root there is nothing to make the entries' items from.
    if (root_.empty() || desktop_ == nullptr || listed_ == nullptr) return;
    search_ = FindHandle(FindFirstFileW(LongPathForm(JoinPath(path, L"*")).c_str(), &entry_));
}

bool TLongFolderItems::Next(UniqueChildList& relative) {
    relative.reset();
    while (search_) {
        const WIN32_FIND_DATAW entry = entry_;
        if (!FindNextFileW(search_.get(), &entry_)) search_.reset();
        if (!IsOwnEnumerationEntry(entry.cFileName, entry.dwFileAttributes, includeHidden_)) continue;
        relative = MakeChildList(entry);
        if (relative) return true;
    }
    return false;
}

// An item of a file-system folder describes the entry itself (its name, attributes,
// size and times), not the folder it lies in: the same item stands for the entry below
// any folder. It is made below the folder's root, whose path is short enough for the
// shell's parsing, from the entry's find data (so nothing is looked up), and it is kept
// only when the listed folder names it by the entry's own name.
UniqueChildList TLongFolderItems::MakeChildList(const WIN32_FIND_DATAW& entry) const {
    ComPtr<IBindCtx> context;
    if (FAILED(CreateBindCtx(0, &context)) || !context) return UniqueChildList();
    BIND_OPTS options{};
    options.cbStruct = sizeof(options);
    options.grfMode = STGM_CREATE;  // the item is described, not looked for
    if (FAILED(context->SetBindOptions(&options))) return UniqueChildList();
    ComPtr<IFileSystemBindData> binding;
    binding.Attach(new TFindDataBinding(entry));
    if (FAILED(context->RegisterObjectParam(const_cast<LPOLESTR>(STR_FILE_SYS_BIND_DATA), binding.Get()))) {
        return UniqueChildList();
    }
    std::wstring name = root_ + entry.cFileName;
    UniqueRelativeList full;  // from the desktop, so absolute
    // The owner holds the list once the statement that fills it has ended.
    const HRESULT parsed =
        desktop_->ParseDisplayName(nullptr, context.Get(), &name[0], nullptr, PidlOut(full), nullptr);
    if (parsed != S_OK || !full) return UniqueChildList();
    UniqueChildList child(static_cast<PITEMID_CHILD>(JoinIdLists(nullptr, ILFindLastID(full.get()))));
    std::wstring named;
    if (!child || !GetInFolderName(listed_, child.get(), named) || named != entry.cFileName) {
        return UniqueChildList();
    }
    return child;
}
