// makeshortcut LINKFILE TARGET: writes a shortcut file whose target is the shell item
// TARGET, given as a path or a parsing name such as "::{20D04FE0-...}" for a virtual
// folder. Made for the "sflinks" folder, whose "sf:" entries reach any shell folder.
#include <windows.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>

using Microsoft::WRL::ComPtr;

namespace {

std::wstring Wide(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    return wide;
}

int Fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "makeshortcut: %s failed (0x%08lX)\n", what, static_cast<unsigned long>(hr));
    return 1;
}

int Make(const char* linkFile, const char* target) {
    ComPtr<IShellFolder> desktop;
    HRESULT hr = SHGetDesktopFolder(&desktop);
    if (FAILED(hr)) return Fail("SHGetDesktopFolder", hr);
    std::wstring name = Wide(target);
    LPITEMIDLIST list = nullptr;
    hr = desktop->ParseDisplayName(nullptr, nullptr, &name[0], nullptr, &list, nullptr);
    if (FAILED(hr) || list == nullptr) return Fail("parsing the target", hr);

    ComPtr<IShellLinkA> link;
    hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                          reinterpret_cast<void**>(link.GetAddressOf()));
    if (SUCCEEDED(hr)) hr = link->SetIDList(list);
    CoTaskMemFree(list);
    if (FAILED(hr)) return Fail("making the shell link", hr);
    ComPtr<IPersistFile> file;
    hr = link.As(&file);
    if (SUCCEEDED(hr)) hr = file->Save(Wide(linkFile).c_str(), TRUE);
    if (FAILED(hr)) return Fail("saving the shortcut", hr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeshortcut LINKFILE TARGET\n");
        return 2;
    }
    if (FAILED(CoInitialize(nullptr))) return 1;
    const int result = Make(argv[1], argv[2]);
    CoUninitialize();
    return result;
}
