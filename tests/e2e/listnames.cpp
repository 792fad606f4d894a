// A witness for the end-to-end tests: prints the items of a folder (given as a path) in
// the folder's own order, one a line in UTF-8: "D" or "F" (folder or not), a tab, the
// display name. That is the order in which larkspin shows them (hidden items left out).
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size) - 1);
    return utf8;
}

int List(wchar_t* path) {
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop))) return 1;
    PIDLIST_RELATIVE folderList = nullptr;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, path, nullptr, &folderList, nullptr))) return 1;
    ComPtr<IShellFolder> folder;
    const HRESULT bound = desktop->BindToObject(folderList, nullptr, IID_IShellFolder,
                                                reinterpret_cast<void**>(folder.GetAddressOf()));
    CoTaskMemFree(folderList);
    if (FAILED(bound)) return 1;
    ComPtr<IEnumIDList> items;
    if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) != S_OK) return 1;
    std::vector<PITEMID_CHILD> lists;
    for (PITEMID_CHILD item = nullptr; items->Next(1, &item, nullptr) == S_OK; item = nullptr)
        lists.push_back(item);
    std::sort(lists.begin(), lists.end(), [&folder](PITEMID_CHILD a, PITEMID_CHILD b) {
        return static_cast<short>(HRESULT_CODE(folder->CompareIDs(0, a, b))) < 0;
    });
    for (PITEMID_CHILD item : lists) {
        STRRET name{};
        wchar_t text[MAX_PATH * 2] = {};
        if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &name))) {
            StrRetToBufW(&name, item, text, MAX_PATH * 2);
        }
        SFGAOF attributes = SFGAO_FOLDER;
        PCUITEMID_CHILD child = item;
        folder->GetAttributesOf(1, &child, &attributes);
        std::printf("%s\t%s\n", (attributes & SFGAO_FOLDER) != 0 ? "D" : "F", Utf8(text).c_str());
        CoTaskMemFree(item);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: listnames FOLDER\n");
        return 2;
    }
    if (FAILED(CoInitialize(nullptr))) return 1;
    const int result = List(argv[1]);
    CoUninitialize();
    return result;
}
