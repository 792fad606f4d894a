#include "shortcut.h"

#include <wrl/client.h>

#include <vector>

#include "comerror.h"

using Microsoft::WRL::ComPtr;

namespace {

std::wstring AnsiToWide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

}  // namespace

LPITEMIDLIST ShortcutToIdList(const std::string& path) {
    ComPtr<IUnknown> object;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                  IID_IUnknown, reinterpret_cast<void**>(object.GetAddressOf()));
    if (FAILED(hr)) RaiseComError(hr);
    ComPtr<IShellLinkA> link;
    hr = object.As(&link);
    if (FAILED(hr)) RaiseComError(hr);
    ComPtr<IPersistFile> file;
    hr = object.As(&file);
    if (FAILED(hr)) RaiseComError(hr);

    // Reading the target needs no write access to the shortcut file.
    file->Load(AnsiToWide(path).c_str(), STGM_READ);
    LPITEMIDLIST list = nullptr;
    link->GetIDList(&list);
    return list;
}
