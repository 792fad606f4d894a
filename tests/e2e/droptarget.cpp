// A witness for drags: a window that accepts drops and writes down what they bring.
//   droptarget X Y W H [copy|move|link|none] [late]
// makes a visible window at (X, Y) of W x H pixels and registers it as a drop target
// that answers every drag over it with the given effect (copy when none is given).
// It appends to "<own folder>\<own file name>.log", in UTF-8:
//   ready                      once the window is registered and shown
//   enter keys=N               a drag entered (N: the key state's bits)
//   drop effect=E keys=N       a drop: the effect given back, then what the data held:
//   format=NAME                  every format the data object lists
//   file=PATH                    every path of the file drop list (CF_HDROP)
//   descriptor=NAME              every name of a file descriptor list (virtual items)
//   idlist=N                     the number of items of a shell ID list
//   end
//   leave                      a drag left without a drop
// With "late" the drop is answered at once and the data read only afterwards (a posted
// message later), as a target that reads after the drop does: "late" precedes what it
// then reads, "late-failed" when the data was gone. Where the data offers an
// asynchronous operation, the read runs inside one ("async" after "drop ...").
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &utf8[0], size, nullptr, nullptr);
    if (length < 0) utf8.resize(static_cast<std::size_t>(size) - 1);
    return utf8;
}

std::wstring gLog;
const UINT kReadLate = WM_APP + 1;

void Log(const std::string& line) {
    FILE* out = _wfopen(gLog.c_str(), L"ab");
    if (out == nullptr) return;
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
}

std::string FormatName(CLIPFORMAT format) {
    switch (format) {
        case CF_HDROP:
            return "CF_HDROP";
        case CF_TEXT:
            return "CF_TEXT";
        case CF_UNICODETEXT:
            return "CF_UNICODETEXT";
        default:
            break;
    }
    wchar_t name[256] = {};
    if (GetClipboardFormatNameW(format, name, 256) > 0) return Utf8(name);
    return "#" + std::to_string(format);
}

// Writes down what data holds, line by line; false when it could not be read at all.
bool Describe(IDataObject* data) {
    IEnumFORMATETC* formats = nullptr;
    if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || formats == nullptr) return false;
    FORMATETC format{};
    while (formats->Next(1, &format, nullptr) == S_OK) {
        Log("format=" + FormatName(format.cfFormat));
        if (format.ptd != nullptr) CoTaskMemFree(format.ptd);
    }
    formats->Release();

    FORMATETC drop{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (SUCCEEDED(data->GetData(&drop, &medium))) {
        auto* files = static_cast<HDROP>(GlobalLock(medium.hGlobal));
        if (files != nullptr) {
            const UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                const UINT length = DragQueryFileW(files, i, nullptr, 0);
                std::wstring path(length + 1, L'\0');
                DragQueryFileW(files, i, &path[0], length + 1);
                path.resize(length);
                Log("file=" + Utf8(path.c_str()));
            }
            GlobalUnlock(medium.hGlobal);
        }
        ReleaseStgMedium(&medium);
    }

    const auto descriptors = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_FILEDESCRIPTORW));
    FORMATETC described{descriptors, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (SUCCEEDED(data->GetData(&described, &medium))) {
        auto* group = static_cast<FILEGROUPDESCRIPTORW*>(GlobalLock(medium.hGlobal));
        if (group != nullptr) {
            for (UINT i = 0; i < group->cItems; ++i) Log("descriptor=" + Utf8(group->fgd[i].cFileName));
            GlobalUnlock(medium.hGlobal);
        }
        ReleaseStgMedium(&medium);
    }

    const auto idLists = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_SHELLIDLIST));
    FORMATETC shellList{idLists, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (SUCCEEDED(data->GetData(&shellList, &medium))) {
        auto* ida = static_cast<CIDA*>(GlobalLock(medium.hGlobal));
        if (ida != nullptr) {
            Log("idlist=" + std::to_string(ida->cidl));
            GlobalUnlock(medium.hGlobal);
        }
        ReleaseStgMedium(&medium);
    }
    return true;
}

class TTarget final : public IDropTarget {
public:
    TTarget(DWORD effect, bool late, HWND window) : effect_(effect), late_(late), window_(window) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override { return --count_; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) override {
        Log("enter keys=" + std::to_string(keys));
        *effect &= effect_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect &= effect_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        Log("leave");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override {
        *effect &= effect_;
        Log("drop effect=" + std::to_string(*effect) + " keys=" + std::to_string(keys));
        if (late_) {
            data->AddRef();
            held_ = data;
            IDataObjectAsyncCapability* async = nullptr;
            BOOL asyncMode = FALSE;
            if (SUCCEEDED(
                    data->QueryInterface(IID_IDataObjectAsyncCapability, reinterpret_cast<void**>(&async))) &&
                async != nullptr && SUCCEEDED(async->GetAsyncMode(&asyncMode)) && asyncMode &&
                SUCCEEDED(async->StartOperation(nullptr))) {
                async_ = async;
                Log("async");
            } else if (async != nullptr) {
                async->Release();
            }
            PostMessageW(window_, kReadLate, 0, 0);
            Log("end");
            return S_OK;
        }
        if (!Describe(data)) Log("unreadable");
        Log("end");
        return S_OK;
    }

    void ReadLate() {
        if (held_ == nullptr) return;
        Log("late");
        if (!Describe(held_)) Log("late-failed");
        if (async_ != nullptr) {
            async_->EndOperation(S_OK, nullptr, effect_);
            async_->Release();
            async_ = nullptr;
        }
        held_->Release();
        held_ = nullptr;
        Log("end");
    }

private:
    ULONG count_ = 1;
    DWORD effect_;
    bool late_;
    HWND window_;
    IDataObject* held_ = nullptr;
    IDataObjectAsyncCapability* async_ = nullptr;
};

TTarget* gTarget = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kReadLate && gTarget != nullptr) {
        // Later than the drop: the source has had its answer some time ago (longer
        // than a source that waits only a moment for targets that keep the data).
        Sleep(3000);
        gTarget->ReadLate();
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

DWORD EffectNamed(const wchar_t* name) {
    if (lstrcmpiW(name, L"move") == 0) return DROPEFFECT_MOVE;
    if (lstrcmpiW(name, L"link") == 0) return DROPEFFECT_LINK;
    if (lstrcmpiW(name, L"none") == 0) return DROPEFFECT_NONE;
    return DROPEFFECT_COPY;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 5) return 2;
    wchar_t self[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    gLog = std::wstring(self) + L".log";
    const int x = _wtoi(argv[1]);
    const int y = _wtoi(argv[2]);
    const int w = _wtoi(argv[3]);
    const int h = _wtoi(argv[4]);
    const DWORD effect = argc > 5 ? EffectNamed(argv[5]) : DROPEFFECT_COPY;
    const bool late = argc > 6 && lstrcmpiW(argv[6], L"late") == 0;

    if (FAILED(OleInitialize(nullptr))) return 3;
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"DropTarget";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"DropTarget", L"droptarget", WS_POPUP | WS_BORDER, x, y,
                                  w, h, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 4;
    // Lives until the program ends.
    static TTarget target(effect, late, window);
    gTarget = &target;
    if (FAILED(RegisterDragDrop(window, &target))) return 5;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    Log("ready");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    RevokeDragDrop(window);
    gTarget = nullptr;
    OleUninitialize();
    return 0;
}
