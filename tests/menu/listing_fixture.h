#pragma once
// Real folders for listing tests under Wine: a fresh folder tree under %TEMP%, files,
// shortcuts written through the shell link object, file attributes, and the absolute
// lists of folders and of the shell's virtual folders.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "cpidl.h"

// COM apartment and the desktop folder for the whole test process.
IShellFolder* TestDesktop();

// An absolute list owned by the test; freed with FreeIdList when it goes.
class TestIdList {
public:
    explicit TestIdList(PIDLIST_ABSOLUTE list = nullptr) : list_(list) {}
    TestIdList(const TestIdList&) = delete;
    TestIdList& operator=(const TestIdList&) = delete;
    ~TestIdList() { FreeIdList(list_); }
    PIDLIST_ABSOLUTE get() const { return list_; }

private:
    PIDLIST_ABSOLUTE list_;
};

// The absolute list of a path or a "::{CLSID}" parsing name; null when the desktop
// can't parse it.
PIDLIST_ABSOLUTE ParsePath(const std::string& name);
PIDLIST_ABSOLUTE MyComputerList();
PIDLIST_ABSOLUTE ControlPanelList();

// A new, empty folder under %TEMP%, unique to this call.
std::string NewTempFolder(const std::string& stem);
void MakeFile(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
void MakeFolder(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
// A shortcut file to a path, or to an identifier list when target is given.
void MakeShortcut(const std::string& path, const std::string& targetPath, PCIDLIST_ABSOLUTE target = nullptr);
