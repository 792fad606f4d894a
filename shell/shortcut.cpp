#include "shortcut.h"

#include <cstdint>
#include <vector>

#include "comerror.h"
#include "handles.h"
#include "linkfile.h"
#include "widetext.h"

namespace {

// The first kLinkCheckBytes of the file (all of it when shorter); false when it can't
// be opened or read.
bool ReadFileHead(const std::wstring& path, std::vector<std::uint8_t>& head) {
    const UniqueHandle file =
        FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    head.resize(kLinkCheckBytes);
    std::size_t filled = 0;
    bool ok = true;
    while (filled < head.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), head.data() + filled, static_cast<DWORD>(head.size() - filled), &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0) break;
        filled += read;
    }
    head.resize(filled);
    return ok;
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

    // The link object may read past the end of a cut or damaged target list (and fault
    // there), so only a file whose list is whole gets to it.
    const std::wstring widePath = AnsiToWide(path);
    std::vector<std::uint8_t> head;
    if (!ReadFileHead(widePath, head) || !LinkFileListIsSound(head.data(), head.size())) return nullptr;

    // Reading the target needs no write access to the shortcut file.
    file->Load(widePath.c_str(), STGM_READ);
    PIDLIST_ABSOLUTE list = nullptr;
    link->GetIDList(&list);
    return list;
}
