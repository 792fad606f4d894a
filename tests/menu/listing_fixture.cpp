/*
 * Starts COM and fetches the shell's desktop folder once per test process, then builds files,
 * folders and shortcuts on disk and turns names into absolute identifier lists. A global gtest
 * environment holds the desktop pointer; TestDesktop lends it out and ParsePath parses through it,
 * so neither is usable before the environment's SetUp has run. The lists returned belong to the
 * caller.
 */
#include "listing_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

class ComEnvironment : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
    }
    void TearDown() override {
        // The folder has to be released while COM is still initialised; the pointer is null here
        // when SetUp got no folder.
        if (desktop != nullptr) desktop->Release();
        desktop = nullptr;
        CoUninitialize();
    }
    IShellFolder* desktop = nullptr;
};

// Registered during static initialisation, so it is in place before RUN_ALL_TESTS; gtest owns and
// deletes the object.
ComEnvironment* const environment =
    static_cast<ComEnvironment*>(testing::AddGlobalTestEnvironment(new ComEnvironment));

std::wstring Widen(const std::string& text) {
    // With length -1 the count includes the terminator: "ab" gives 3. On failure it is 0, and the
    // one zeroed element then yields an empty string.
    const int count = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<std::size_t>(count > 0 ? count : 1));
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), count);
    return std::wstring(wide.data());
}

}  // namespace

IShellFolder* TestDesktop() { return environment->desktop; }

PIDLIST_ABSOLUTE ParsePath(const std::string& name) {
    std::wstring wide = Widen(name);
    PIDLIST_RELATIVE list = nullptr;  // the desktop's: absolute
    if (FAILED(TestDesktop()->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &list, nullptr))) return nullptr;
    return static_cast<PIDLIST_ABSOLUTE>(list);
}

PIDLIST_ABSOLUTE MyComputerList() { return ParsePath("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"); }

PIDLIST_ABSOLUTE ControlPanelList() {
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, &list))) return nullptr;
    return list;
}

std::string NewTempFolder(const std::string& stem) {
    static std::atomic<int> counter{0};
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps parallel runs apart, and the counter keeps calls within one run apart.
    const std::string path = std::string(temp) + "lk_" + stem + "_" + std::to_string(GetCurrentProcessId()) + "_" +
                             std::to_string(counter++);
    EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    return path;
}

void MakeFile(const std::string& path, DWORD attributes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
    if (attributes != FILE_ATTRIBUTE_NORMAL) {
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
    }
}

void MakeFolder(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    if (attributes != FILE_ATTRIBUTE_NORMAL) {
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
    }
}

void MakeShortcut(const std::string& path, const std::string& targetPath, PCIDLIST_ABSOLUTE target) {
    IShellLinkA* link = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<void**>(&link)),
              S_OK);
    // EXPECT rather than ASSERT from here on, so that a failure still reaches the Release calls. A
    // given list wins, and targetPath is then ignored.
    if (target != nullptr) {
        EXPECT_EQ(link->SetIDList(target), S_OK);
    } else {
        EXPECT_EQ(link->SetPath(targetPath.c_str()), S_OK);
    }
    IPersistFile* file = nullptr;
    EXPECT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    if (file != nullptr) {
        EXPECT_EQ(file->Save(Widen(path).c_str(), TRUE), S_OK) << path;
        file->Release();
    }
    link->Release();
}
