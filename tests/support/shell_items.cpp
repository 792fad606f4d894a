#include "shell_items.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include "spy_allocator.h"
#include "test_bytes.h"
#include "utf.h"

using Microsoft::WRL::ComPtr;

namespace {

IShellFolder* gDesktop = nullptr;

// One single-threaded apartment for the whole test process, as in both programs, with
// the allocator spy registered before any test allocates. COM stays up to the end: the
// spy can't be revoked while blocks that it saw are alive.
class TestApartment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        Spy();
        // Taken now, before any test stands in for SHGetDesktopFolder.
        ASSERT_EQ(SHGetDesktopFolder(&gDesktop), S_OK);
    }
    void TearDown() override {
        if (gDesktop != nullptr) gDesktop->Release();
        gDesktop = nullptr;
    }
};

const auto* const kTestApartment = ::testing::AddGlobalTestEnvironment(new TestApartment);

}  // namespace

IShellFolder* TestDesktop() { return gDesktop; }

PIDLIST_ABSOLUTE ParseName(const std::wstring& name) {
    if (gDesktop == nullptr) return nullptr;
    std::wstring copy = name;
    UniqueRelativeList list;  // the desktop's relative lists are absolute
    if (gDesktop->ParseDisplayName(nullptr, nullptr, &copy[0], nullptr, PidlOut(list), nullptr) != S_OK) {
        return nullptr;
    }
    return static_cast<PIDLIST_ABSOLUTE>(list.release());
}

PIDLIST_ABSOLUTE ParseName(const std::string& name) { return ParseName(Utf8ToWide(name)); }

PIDLIST_ABSOLUTE MyComputerList() { return ParseName(kMyComputerName); }

PIDLIST_ABSOLUTE ControlPanelList() {
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, &list))) return nullptr;
    return list;
}

std::string ParsingNameOf(PCIDLIST_ABSOLUTE list) {
    if (gDesktop == nullptr || list == nullptr) return std::string();
    STRRET name{};
    // The desktop names any absolute list, though the call is typed for its children.
    if (FAILED(
            gDesktop->GetDisplayNameOf(reinterpret_cast<PCUITEMID_CHILD>(list), SHGDN_FORPARSING, &name)) ||
        name.uType != STRRET_WSTR) {
        return std::string();
    }
    const UniqueCoTaskMem<wchar_t> wide(name.pOleStr);
    char text[MAX_PATH * 4] = {};
    WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, text, sizeof(text), nullptr, nullptr);
    return text;
}

std::vector<BYTE> ListBytes(LPCITEMIDLIST list) {
    return CopyList(reinterpret_cast<const std::uint8_t*>(list));
}

void WriteShortcut(const std::wstring& path, const std::function<void(IShellLinkW*)>& setTarget) {
    ComPtr<IShellLinkW> link;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)), S_OK);
    setTarget(link.Get());
    ComPtr<IPersistFile> file;
    ASSERT_EQ(link.As(&file), S_OK);
    ASSERT_EQ(file->Save(path.c_str(), TRUE), S_OK);
}

void WriteShortcut(const std::string& path, PCIDLIST_ABSOLUTE target) {
    WriteShortcut(Utf8ToWide(path), [&](IShellLinkW* link) { ASSERT_EQ(link->SetIDList(target), S_OK); });
}

void WriteShortcutToPath(const std::string& path, const std::string& target) {
    WriteShortcut(Utf8ToWide(path),
                  [&](IShellLinkW* link) { ASSERT_EQ(link->SetPath(Utf8ToWide(target).c_str()), S_OK); });
}
