#include "shortcut.h"

#include <cstdint>
#include <vector>

#include "comerror.h"
#include "filehead.h"
#include "handles.h"
#include "linkfile.h"
#include "utf.h"

LPITEMIDLIST ShortcutToIdList(const std::string& path) {
    ComPtr<IUnknown> object;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                  IID_IUnknown, reinterpret_cast<void**>(object.GetAddressOf()));
    if (FAILED(hr)) RaiseComError(hr);
    ComPtr<IShellLinkW> link;
    hr = object.As(&link);
    if (FAILED(hr)) RaiseComError(hr);
    ComPtr<IPersistFile> file;
    hr = object.As(&file);
    if (FAILED(hr)) RaiseComError(hr);

    // The link object may read past the end of a cut or damaged target list (and fault
    // there), and reads a list section larger than its list for seconds, so only a file
    // whose list is whole and fills its section gets to it: the check the listing makes.
    // ReadFileHead opens no device's name and reads nothing but a file on a disk, so the
    // object is never handed a file where its read would wait.
    const std::wstring widePath = Utf8ToWide(path);
    std::vector<std::uint8_t> head;
    if (!ReadFileHead(widePath, kLinkCheckBytes, head) || !LinkFileListFillsSection(head.data(), head.size()))
        return nullptr;

    // Reading the target needs no write access to the shortcut file.
    file->Load(widePath.c_str(), STGM_READ);
    PIDLIST_ABSOLUTE list = nullptr;
    link->GetIDList(&list);
    return list;
}
