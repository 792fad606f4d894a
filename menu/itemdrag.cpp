#include "itemdrag.h"

#include <ole2.h>
#include <shellapi.h>
#include <shldisp.h>

#include <atomic>
#include <utility>

#include "dropchoice.h"

namespace {

// After a drop, how long the program serves a target that still holds the data without
// an asynchronous operation (a moment: not every system lets go of the data passed to
// another process before that process ends), and how long at most one that runs an
// asynchronous operation (a copy of large files takes minutes; a target that died
// meanwhile must not keep the program forever).
const DWORD kHeldDataWait = 2 * 1000;
const DWORD kOperationWait = 30 * 60 * 1000;

// The file-system path of an item, or empty for a virtual one (or one longer than the
// shell's path calls take).
std::wstring PathOf(PCIDLIST_ABSOLUTE item) {
    wchar_t path[MAX_PATH] = {};
    if (item == nullptr || !SHGetPathFromIDListW(item, path) || path[0] == L'\0') return std::wstring();
    return path;
}

std::wstring WithoutTrailingSlash(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// Whether inner is outer itself or lies inside it.
bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer) {
    if (outer.empty() || inner.size() < outer.size()) return false;
    if (!SameText(inner.substr(0, outer.size()), outer)) return false;
    return inner.size() == outer.size() || inner[outer.size()] == L'\\' || outer.back() == L'\\';
}

// The folder that holds path.
std::wstring ParentOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::wstring();
    return WithoutTrailingSlash(path.substr(0, slash == 2 ? 3 : slash));
}

bool SameDrive(const std::wstring& a, const std::wstring& b) {
    wchar_t rootA[MAX_PATH] = {};
    wchar_t rootB[MAX_PATH] = {};
    if (!GetVolumePathNameW(a.c_str(), rootA, MAX_PATH) || !GetVolumePathNameW(b.c_str(), rootB, MAX_PATH))
        return false;
    return SameText(rootA, rootB);
}

// The drop effect bits as the choice of an effect has them.
static_assert(DROPEFFECT_COPY == dropchoice::kCopy && DROPEFFECT_MOVE == dropchoice::kMove &&
                  DROPEFFECT_LINK == dropchoice::kLink,
              "the system's drop effects");

// The source side of the system's drag loop: the drop comes with the release of the
// button that started the drag; Escape or the other button cancels.
class TDropSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of the drag: counted only so that the loop can hold it.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--count_); }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keys) override {
        // The key and the release may go to the window under the pointer, another
        // program's, and never reach this thread's input: their state is asked of the
        // system as well (the physical buttons, so the left one as the user has it).
        const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
        const bool leftDown = (keys & MK_LBUTTON) != 0 && Down(swapped ? VK_RBUTTON : VK_LBUTTON);
        const bool rightDown = (keys & MK_RBUTTON) != 0 || Down(swapped ? VK_LBUTTON : VK_RBUTTON);
        if (escapePressed || Down(VK_ESCAPE) || rightDown) return DRAGDROP_S_CANCEL;
        if (!leftDown) return DRAGDROP_S_DROP;
        FollowModifiers();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    static bool Down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

    // The drag loop tells the target the modifier keys (Shift move, Ctrl copy, Alt link)
    // as this thread's key state has them; where Shift, Ctrl or Alt went to another
    // program's window under the pointer, that state missed them: it is brought in line
    // with the system's.
    static void FollowModifiers() {
        BYTE state[256] = {};
        if (!GetKeyboardState(state)) return;
        bool changed = false;
        for (const int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
            const BYTE down = Down(key) ? 0x80 : 0x00;
            if ((state[key] & 0x80) == down) continue;
            state[key] = static_cast<BYTE>((state[key] & 0x7F) | down);
            changed = true;
        }
        if (changed) SetKeyboardState(state);
    }

    std::atomic<long> count_{1};
};

}  // namespace

// The shell's data object as the targets get it: every call goes to it. It takes part
// in asynchronous drops: through the shell's object where that has the capability,
// otherwise on its own (a target then reads the data in its own time between
// StartOperation and EndOperation while the program waits).
class TDragData final : public IDataObject, public IDataObjectAsyncCapability {
public:
    explicit TDragData(ComPtr<IDataObject> inner) : inner_(std::move(inner)) { inner_.As(&innerAsync_); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
        } else if (iid == IID_IDataObjectAsyncCapability) {
            *object = static_cast<IDataObjectAsyncCapability*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const long left = --count_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        return inner_->GetData(format, medium);
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
        return inner_->GetDataHere(format, medium);
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return inner_->QueryGetData(format);
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
        return inner_->GetCanonicalFormatEtc(in, out);
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
        return inner_->SetData(format, medium, release);
    }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        return inner_->EnumFormatEtc(direction, formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                      DWORD* connection) override {
        return inner_->DAdvise(format, flags, sink, connection);
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override { return inner_->DUnadvise(connection); }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** advises) override {
        return inner_->EnumDAdvise(advises);
    }

    HRESULT STDMETHODCALLTYPE SetAsyncMode(BOOL async) override {
        if (innerAsync_) return innerAsync_->SetAsyncMode(async);
        asyncMode_ = async;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAsyncMode(BOOL* async) override {
        if (innerAsync_) return innerAsync_->GetAsyncMode(async);
        if (async == nullptr) return E_INVALIDARG;
        *async = asyncMode_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StartOperation(IBindCtx* context) override {
        if (innerAsync_) return innerAsync_->StartOperation(context);
        inOperation_ = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InOperation(BOOL* running) override {
        if (innerAsync_) return innerAsync_->InOperation(running);
        if (running == nullptr) return E_INVALIDARG;
        *running = inOperation_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EndOperation(HRESULT result, IBindCtx* context, DWORD effect) override {
        if (innerAsync_) return innerAsync_->EndOperation(result, context, effect);
        inOperation_ = false;
        return S_OK;
    }

    // References beyond the one of its owner.
    bool HeldByOthers() const { return count_ > 1; }
    // Whether a target runs an asynchronous operation on the data.
    bool Running() {
        BOOL running = FALSE;
        return SUCCEEDED(InOperation(&running)) && running;
    }

private:
    ~TDragData() = default;

    ComPtr<IDataObject> inner_;
    ComPtr<IDataObjectAsyncCapability> innerAsync_;
    std::atomic<long> count_{1};
    BOOL asyncMode_ = TRUE;
    BOOL inOperation_ = FALSE;
};

TShellItemDrag::TShellItemDrag() = default;

TShellItemDrag::~TShellItemDrag() {
    data_.Reset();
    if (oleInitialized_) OleUninitialize();
}

bool TShellItemDrag::Prepare(PCIDLIST_ABSOLUTE item, HWND owner) {
    data_.Reset();
    path_.clear();
    effects_ = DROPEFFECT_NONE;
    droppedAt_ = 0;
    if (item == nullptr) return false;
    ComPtr<IShellFolder> folder;
    PCUITEMID_CHILD child = nullptr;  // points into item
    if (FAILED(SHBindToParent(item, IID_PPV_ARGS(&folder), &child)) || !folder || child == nullptr)
        return false;
    SFGAOF attributes = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    if (FAILED(folder->GetAttributesOf(1, &child, &attributes))) return false;
    DWORD effects = DROPEFFECT_NONE;
    if ((attributes & SFGAO_CANCOPY) != 0) effects |= DROPEFFECT_COPY;
    if ((attributes & SFGAO_CANMOVE) != 0) effects |= DROPEFFECT_MOVE;
    if ((attributes & SFGAO_CANLINK) != 0) effects |= DROPEFFECT_LINK;
    if (effects == DROPEFFECT_NONE) return false;
    ComPtr<IDataObject> inner;
    if (FAILED(folder->GetUIObjectOf(owner, 1, &child, IID_IDataObject, nullptr, &inner)) || !inner)
        return false;
    data_.Attach(new TDragData(std::move(inner)));
    path_ = WithoutTrailingSlash(PathOf(item));
    owner_ = owner;
    effects_ = effects;
    return true;
}

DWORD TShellItemDrag::Run() {
    if (!data_) return DROPEFFECT_NONE;
    // The drag loop needs OLE on this thread, not only COM.
    if (!oleInitialized_) oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
    TDropSource source;
    DWORD effect = DROPEFFECT_NONE;
    // The shell's drag shows its drag image where it has one for the data; it takes
    // the program's drop source for the rules of the drop and the cancel.
    const HRESULT result = SHDoDragDrop(owner_, data_.Get(), &source, effects_, &effect);
    Dropped();
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

void TShellItemDrag::Dropped() {
    droppedAt_ = GetTickCount();
    if (droppedAt_ == 0) droppedAt_ = 1;
}

DWORD TShellItemDrag::DropOn(PCIDLIST_ABSOLUTE folder, DWORD keys, POINT point) {
    if (!data_ || folder == nullptr) return DROPEFFECT_NONE;
    const std::wstring target = WithoutTrailingSlash(PathOf(folder));
    const DWORD attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.c_str());
    const bool directory =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const DWORD effect = !path_.empty() && directory ? DropOnDirectory(folder, target, keys, point)
                                                     : DropOnTarget(folder, keys, point);
    Dropped();
    return effect;
}

DWORD TShellItemDrag::DropOnDirectory(PCIDLIST_ABSOLUTE folder, const std::wstring& path, DWORD keys,
                                      POINT point) {
    TDropKeys held;
    held.Shift = (keys & MK_SHIFT) != 0;
    held.Control = (keys & MK_CONTROL) != 0;
    held.Alt = (keys & MK_ALT) != 0;
    const DWORD effect = ChooseDropEffect(held, effects_, SameDrive(path_, path));
    if (effect != DROPEFFECT_MOVE && effect != DROPEFFECT_COPY) {
        if (effect == DROPEFFECT_NONE) return DROPEFFECT_NONE;
        // A link is the folder's own business: its drop target makes it.
        return DropOnTarget(folder, keys, point);
    }
    // Nothing to do in the item's own folder, and a folder never goes into itself.
    if (SameText(ParentOf(path_), path) || IsSameOrInside(path, path_)) return DROPEFFECT_NONE;
    // A name already in the folder stays as it is, and so does the item: not every
    // system's file operation asks before it replaces one (a short beep instead).
    const std::wstring name = path_.substr(path_.find_last_of(L"\\/") + 1);
    const std::wstring there = path.back() == L'\\' ? path + name : path + L'\\' + name;
    if (GetFileAttributesW(there.c_str()) != INVALID_FILE_ATTRIBUTES) {
        MessageBeep(MB_OK);
        return DROPEFFECT_NONE;
    }
    // Lists of names, each ended, the whole list ended once more.
    std::wstring from = path_;
    from.push_back(L'\0');
    from.push_back(L'\0');
    std::wstring to = path;
    to.push_back(L'\0');
    to.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner_;
    operation.wFunc = effect == DROPEFFECT_MOVE ? FO_MOVE : FO_COPY;
    operation.pFrom = from.c_str();
    operation.pTo = to.c_str();
    // Undoable as from a folder window.
    operation.fFlags = FOF_ALLOWUNDO;
    if (SHFileOperationW(&operation) != 0 || operation.fAnyOperationsAborted) return DROPEFFECT_NONE;
    return effect;
}

DWORD TShellItemDrag::DropOnTarget(PCIDLIST_ABSOLUTE folder, DWORD keys, POINT point) {
    ComPtr<IShellFolder> parent;
    PCUITEMID_CHILD child = nullptr;  // points into folder
    if (FAILED(SHBindToParent(folder, IID_PPV_ARGS(&parent), &child)) || !parent || child == nullptr)
        return DROPEFFECT_NONE;
    ComPtr<IDropTarget> target;
    if (FAILED(parent->GetUIObjectOf(owner_, 1, &child, IID_IDropTarget, nullptr, &target)) || !target)
        return DROPEFFECT_NONE;
    // As the system's drag loop would: entered with the button down, dropped with the
    // effect the target answered.
    const POINTL at{point.x, point.y};
    const DWORD state = (keys & (MK_SHIFT | MK_CONTROL | MK_ALT)) | MK_LBUTTON;
    DWORD effect = effects_;
    if (FAILED(target->DragEnter(data_.Get(), state, at, &effect)) ||
        (effect &= effects_) == DROPEFFECT_NONE) {
        target->DragLeave();
        return DROPEFFECT_NONE;
    }
    if (FAILED(target->Drop(data_.Get(), state & ~static_cast<DWORD>(MK_LBUTTON), at, &effect)))
        return DROPEFFECT_NONE;
    return effect;
}

bool TShellItemDrag::DataInUse() const {
    if (!data_ || droppedAt_ == 0) return false;
    const DWORD since = GetTickCount() - droppedAt_;
    if (data_->Running()) return since < kOperationWait;
    return data_->HeldByOthers() && since < kHeldDataWait;
}
