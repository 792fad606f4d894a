// makeshortcut LINKFILE TARGET: writes a shortcut file whose target is the shell item
// TARGET, given as a path or a parsing name such as "::{20D04FE0-...}" for a virtual
// folder. Made for the "sflinks" folder, whose "sf:" entries reach any shell folder.
// Both arguments may hold names in any script: they are taken as the system has them.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "handles.h"

namespace {

int Fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "makeshortcut: %s failed (0x%08lX)\n", what, static_cast<unsigned long>(hr));
    return 1;
}

int Make(const wchar_t* linkFile, const wchar_t* target) {
    ComPtr<IShellFolder> desktop;
    HRESULT hr = SHGetDesktopFolder(&desktop);
    if (FAILED(hr)) return Fail("SHGetDesktopFolder", hr);
    std::wstring name = target;
    // The desktop's parsing gives lists from the desktop: absolute ones.
    UniqueRelativeList list;
    hr = desktop->ParseDisplayName(nullptr, nullptr, &name[0], nullptr, PidlOut(list), nullptr);
    if (FAILED(hr) || !list) return Fail("parsing the target", hr);

    ComPtr<IShellLinkW> link;
    hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link));
    if (SUCCEEDED(hr)) hr = link->SetIDList(static_cast<PCIDLIST_ABSOLUTE>(list.get()));
    list.reset();
    if (FAILED(hr)) return Fail("making the shell link", hr);
    ComPtr<IPersistFile> file;
    hr = link.As(&file);
    if (SUCCEEDED(hr)) hr = file->Save(linkFile, TRUE);
    if (FAILED(hr)) return Fail("saving the shortcut", hr);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeshortcut LINKFILE TARGET\n");
        return 2;
    }
    if (FAILED(CoInitialize(nullptr))) return 1;
    const int result = Make(argv[1], argv[2]);
    CoUninitialize();
    return result;
}
