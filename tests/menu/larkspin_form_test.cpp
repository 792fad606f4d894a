// larkspin's main form under Wine on real folders: the item tree that ShowMenu and
// ShowSubMenu make, the root that every kind of designator resolves to, the end of the
// run (every list freed once), launching, the shell's view flags, the settings error
// and the pointer failure at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "apperror.h"
#include "application.h"
#include "cpidl.h"
#include "fake_shell_folder.h"
#include "import_hook.h"
#include "listing.h"
#include "lkcore.h"
#include "mainform.h"
#include "reference_listing.h"
#include "shell_items.h"
#include "spy_allocator.h"
#include "test_files.h"
#include "test_surface.h"

namespace {

// The same string serves as the first entry of the form's Params, the place where a command line
// carries the program's own path, so the designator always follows at index 1.
std::string ProgramPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The cut keeps the last backslash: "C:\t\a.exe" gives "C:\t\", so callers append a name directly.
// A path without a backslash gives an empty string, because npos + 1 wraps to 0.
std::string ProgramDir() {
    const std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\') + 1);
}

// A shortcut to a path, written with the path's parsed list (Wine's SetPath marks a
// folder target as a file).
void WriteParsedShortcut(const std::string& path, const std::string& target) {
    // The list is owned here and lent to WriteShortcut through get(), so it has to outlive that
    // call. A path that cannot be parsed is reported as a test failure, and the call is still made
    // with null.
    UniqueAbsoluteList list(ParseName(target));
    EXPECT_NE(list, nullptr) << target;
    WriteShortcut(path, list.get());
}

// The text form of a path's absolute list, for "pidl:" designators.
std::string ListText(const std::string& path) {
    UniqueAbsoluteList list(ParseName(path));
    EXPECT_NE(list, nullptr) << path;
    return IdListToText(list.get());
}

// The captions are copied, so the result stays valid when the menu changes later. They are in menu
// form: an ampersand of a file name appears doubled, and tests have to search for "A && B.txt"
// rather than "A & B.txt".
std::vector<std::string> Captions(const TMenuItem& parent) {
    std::vector<std::string> captions;
    for (int i = 0; i < parent.Count(); ++i) captions.push_back(parent.Items(i)->Caption);
    return captions;
}

bool Has(const std::vector<std::string>& captions, const std::string& caption) {
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
}

// Gives the first item whose caption matches exactly, or null. The pointer refers to an item of
// the parent's tree, so it is good only as long as that tree keeps the item.
TMenuItem* Find(const TMenuItem& parent, const std::string& caption) {
    for (int i = 0; i < parent.Count(); ++i) {
        if (parent.Items(i)->Caption == caption) return parent.Items(i);
    }
    return nullptr;
}

// All the conditions together tell the marker from an entry of the same name: a listed file called
// "(Leer)" would have a click handler and an icon.
bool IsEmptyMarker(const TMenuItem& parent) {
    return parent.Count() == 1 && parent.Items(0)->Caption == "(Leer)" && !parent.Items(0)->Enabled &&
           !parent.Items(0)->OnClick && parent.Items(0)->ImageIndex < 0;
}

// Shares one folder tree among all tests of the suite, since it is costly to build and is only
// read, but gives each test a new form. Tests that need other contents make a TempFolder of their
// own. Errors reported through Application.OnException are collected in errors, so a test can
// check that none, or just one, was raised.
class LarkspinForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Application.Initialize();
        Application.SetTitle("Larkspin");
        temp_ = std::make_unique<TempFolder>("lkform");
        folder_ = temp_->Path();
        const std::string& f = folder_;
        // The counts in the tests rest on this tree. The top level shows Sub, Empty, Locked and
        // the two files, 5 items, with Hidden left out; Sub holds 2 and deeper 1. With the root
        // record that makes 1 + 5 + 2 + 1 = 9 records once all are read. Adding a file here
        // changes those numbers.
        MakeFolder(f + "\\Sub");
        MakeFile(f + "\\Sub\\inner.txt");
        MakeFolder(f + "\\Sub\\deeper");
        MakeFile(f + "\\Sub\\deeper\\d.txt");
        MakeFolder(f + "\\Empty");
        MakeFolder(f + "\\Locked");
        MakeFile(f + "\\Locked\\x.txt");
        // Mode 555 takes the write permission away, so x.txt has to be in the folder before this.
        // The folder then counts as read-only, the attribute that GetPath refuses.
        SetHostMode(f + "\\Locked", "555");
        MakeFolder(f + "\\Hidden");
        MakeFile(f + "\\Hidden\\y.txt");
        SetFileAttributesA((f + "\\Hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
        MakeFile(f + "\\A & B.txt");
        MakeFile(f + "\\Tom&&Jerry.txt");
    }
    static void TearDownTestSuite() {
        // The write permission comes back before the temporary folder is released, because x.txt
        // cannot be removed from a folder that may not be written to.
        SetHostMode(folder_ + "\\Locked", "755");
        SetFileAttributesA((folder_ + "\\Hidden").c_str(), FILE_ATTRIBUTE_NORMAL);
        temp_.reset();
    }

    void SetUp() override { NewForm(); }
    void TearDown() override { EndForm(); }

    // The handler is set before CreateForm, so that an error raised while the form is being
    // created is recorded too; the settings error test depends on this order. Clearing errors
    // first lets a test that makes a second form count only that form's errors.
    void NewForm() {
        errors.clear();
        Application.OnException = [this](TComponent*, const std::exception& e) {
            errors.push_back(e.what());
        };
        form = std::make_unique<Tlarkspinmainform>();
        form->CreateForm();
    }
    // Returns at once when there is no form, so a test may end the form itself and TearDown can
    // still call this. The global form pointer and both application handlers are cleared because
    // they refer to the form or the fixture, which are about to go.
    void EndForm() {
        if (!form) return;
        form->DestroyForm();
        form.reset();
        larkspinmainform = nullptr;
        Application.OnDeactivate = nullptr;
        Application.OnException = nullptr;
    }
    // The top level for a command line with the designator (none when null).
    const TMenuItem& Open(const char* designator) {
        // Params stands in for the command line: the program's path, then the designator if there
        // is one. ShowMainMenu is called directly, so the tree is filled without a popup on the
        // screen. The returned reference is the form's own tree, valid until the form ends, and it
        // reflects later clicks and openings.
        form->Params = {ProgramPath()};
        if (designator != nullptr) form->Params.push_back(designator);
        form->ShowMainMenu(&form->lkMainMenu);
        return form->lkMainMenu.Items;
    }
    // An empty string is passed on as an empty argument, which differs from null, where no
    // argument is given at all.
    const TMenuItem& Open(const std::string& designator) { return Open(designator.c_str()); }
    // The form's state, from FormCreate to FormDestroy.
    TLarkspinState& state() const { return *form->State(); }

    static std::unique_ptr<TempFolder> temp_;
    static std::string folder_;
    std::unique_ptr<Tlarkspinmainform> form;
    std::vector<std::string> errors;
};

std::unique_ptr<TempFolder> LarkspinForm::temp_;
std::string LarkspinForm::folder_;

// The form is kept out of sight yet exists as a real window. With a desktop starting at -1920 and
// 3840 wide, for example, Left is -1920 + 3840 + 10 = 1930, ten pixels past the last monitor.
TEST_F(LarkspinForm, CreationPlacesTheFormAndRegistersTheRoot) {
    EXPECT_TRUE(errors.empty());
    // Beyond the right edge of the whole desktop, every monitor included.
    EXPECT_EQ(form->Left(), GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) + 10);
    EXPECT_EQ(form->Top(), 295);
    // A tool window: never in the task bar or the Alt+Tab list.
    EXPECT_NE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_EQ(form->ClientSize().cx, 104);
    EXPECT_EQ(form->ClientSize().cy, 1);
    EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), Application.Handle());
    // Slot 0 of the table is the root record, which is a member of the state and not a separate
    // allocation. Its list stays null until a designator is resolved. Since slot 0 is taken, the
    // first menu item gets number 1.
    ASSERT_EQ(state().MenuList.size(), 1u);
    EXPECT_EQ(state().MenuList[0], &state().RootRecord);
    EXPECT_EQ(state().RootRecord.IdList, nullptr);
    EXPECT_NE(state().DesktopFolder, nullptr);
    EXPECT_TRUE(static_cast<bool>(Application.OnDeactivate));
    EXPECT_EQ(form->lkMainMenu.MinTextOffset, 10);
    EXPECT_FALSE(form->lkMainMenu.ShowCheckMarks);
}

// Follows one tree from the first opening to the second activation. A folder item starts with Tag
// 0 and a "-" placeholder; the click that reads it sets Tag to -1 and replaces the placeholder,
// and later clicks find it already read.
TEST_F(LarkspinForm, TreeOfTheTopLevelAndLazySubmenus) {
    const TMenuItem& top = Open(folder_);
    const std::vector<std::string> captions = Captions(top);
    // Each ampersand of the name is doubled so that the menu shows it instead of underlining the
    // next letter: one becomes two, and the two of "Tom&&Jerry.txt" become four.
    EXPECT_TRUE(Has(captions, "A && B.txt"));
    EXPECT_TRUE(Has(captions, "Tom&&&&Jerry.txt"));
    EXPECT_TRUE(Has(captions, "Sub"));
    EXPECT_TRUE(Has(captions, "Empty"));
    EXPECT_TRUE(Has(captions, "Locked"));
    EXPECT_FALSE(Has(captions, "Hidden"));  // hidden items are not shown by default
    ASSERT_EQ(top.Count(), 5);

    // Hints number the items in the order they were made; the table holds their records.
    ASSERT_EQ(state().MenuList.size(), 6u);
    // A Hint is the item's index in MenuList. Item 0 has Hint "1" and its record in slot 1, item 4
    // has "5" and slot 5, which together with the root gives the 6 records above.
    for (int i = 0; i < top.Count(); ++i) {
        const TMenuItem* item = top.Items(i);
        EXPECT_EQ(item->Hint, std::to_string(i + 1)) << item->Caption;
        EXPECT_EQ(item->Tag, 0);
        EXPECT_GE(item->ImageIndex, 0);
        EXPECT_TRUE(static_cast<bool>(item->OnClick));
        EXPECT_NE(state().MenuList[static_cast<std::size_t>(i + 1)]->IdList, nullptr);
        const bool folder = item->Caption == "Sub" || item->Caption == "Empty" || item->Caption == "Locked";
        if (folder) {
            // The placeholder is what makes a folder item a submenu before its contents are known.
            // Empty and Locked have it as well, so whether a folder holds anything shows only when
            // it is opened.
            ASSERT_EQ(item->Count(), 1) << item->Caption;
            EXPECT_EQ(item->Items(0)->Caption, "-");
        } else {
            EXPECT_EQ(item->Count(), 0) << item->Caption;
        }
    }
    // Both items carry a placeholder, so the difference between a folder that can be read and one
    // that is answered with "(Leer)" lies in the record alone.
    EXPECT_TRUE(state().MenuList[static_cast<std::size_t>(std::stoi(Find(top, "Sub")->Hint))]->Expandable);
    EXPECT_FALSE(
        state().MenuList[static_cast<std::size_t>(std::stoi(Find(top, "Locked")->Hint))]->Expandable);

    // The system's small-icon list, shared, on a background of no colour.
    ASSERT_NE(form->lkMainMenu.Images, nullptr);
    EXPECT_EQ(form->lkMainMenu.Images->Handle(), GetSystemImageList());
    EXPECT_TRUE(form->lkMainMenu.Images->ShareImages);
    EXPECT_EQ(ImageList_GetBkColor(form->lkMainMenu.Images->Handle()), CLR_NONE);
    EXPECT_EQ(form->lkMainMenu.OwnedImageLists(), 1);

    // Opening Sub reads it once; numbering goes on after every item made before.
    TMenuItem* sub = Find(top, "Sub");
    sub->Click();
    EXPECT_EQ(sub->Tag, -1);
    ASSERT_EQ(sub->Count(), 2);
    TMenuItem* deeper = Find(*sub, "deeper");
    ASSERT_NE(deeper, nullptr);
    ASSERT_NE(Find(*sub, "inner.txt"), nullptr);
    // Six records existed before the click, in slots 0 to 5, so Sub's two entries take slots 6 and
    // 7 and the table grows to 8. The later entry of deeper gets slot 8.
    EXPECT_EQ(sub->Items(0)->Hint, "6");
    EXPECT_EQ(sub->Items(1)->Hint, "7");
    EXPECT_EQ(deeper->Count(), 1);
    EXPECT_EQ(state().MenuList.size(), 8u);
    sub->Click();  // a second opening adds nothing
    EXPECT_EQ(sub->Count(), 2);
    EXPECT_EQ(state().MenuList.size(), 8u);

    deeper->Click();
    ASSERT_EQ(deeper->Count(), 1);
    EXPECT_EQ(deeper->Items(0)->Caption, "d.txt");
    EXPECT_EQ(deeper->Items(0)->Hint, "8");

    // An empty folder, and a read-only one whatever it holds: only "(Leer)".
    TMenuItem* empty = Find(top, "Empty");
    // The "(Leer)" marker has no record behind it. The table therefore stays at the 9 records
    // reached with d.txt although two more folders are opened.
    empty->Click();
    EXPECT_TRUE(IsEmptyMarker(*empty));
    EXPECT_EQ(empty->Tag, -1);
    TMenuItem* locked = Find(top, "Locked");
    locked->Click();
    EXPECT_TRUE(IsEmptyMarker(*locked));
    EXPECT_EQ(state().MenuList.size(), 9u);

    // A second activation shows the same top level: nothing appended, no second list.
    Open(folder_);
    EXPECT_EQ(top.Count(), 5);
    EXPECT_EQ(form->lkMainMenu.OwnedImageLists(), 1);
    EXPECT_EQ(state().MenuList.size(), 9u);
}

// Opens all nested folders that hold entries, so that the table contains the root's list, whole
// lists made for opened folders and relative lists of unopened items. All of them have to be
// released by the form's end, none twice.
TEST_F(LarkspinForm, EveryListIsFreedOnceAtTheEnd) {
    const TMenuItem& top = Open(folder_);
    Find(top, "Sub")->Click();
    Find(*Find(top, "Sub"), "deeper")->Click();
    ASSERT_NE(state().RootRecord.IdList, nullptr);
    // The addresses are copied out because the records disappear with the state. After DestroyForm
    // they serve only for comparison with the spy's log and are not read through.
    std::vector<void*> lists;
    for (TMenuRecord* record : state().MenuList) {
        ASSERT_NE(record->IdList, nullptr);
        EXPECT_TRUE(Spy().IsLive(record->IdList));
        lists.push_back(record->IdList);
    }
    ASSERT_EQ(lists.size(), 9u);
    // Frees made while the menus were filled are dropped from the log here, so the counts below
    // cover the form's end only. TearDown calls DestroyForm once more on the same form, so a
    // repeated call has to do no harm.
    Spy().Reset();
    // The form's end frees them with its state (which keeps the root record to the end:
    // larkspin_state_test.cpp).
    form->DestroyForm();
    EXPECT_EQ(form->State(), nullptr);
    for (void* list : lists) {
        EXPECT_EQ(std::count(Spy().Freed().begin(), Spy().Freed().end(), list), 1);
        EXPECT_FALSE(Spy().IsLive(list));
    }
}

// What the top level is expected to hold. Empty means the lone "(Leer)" marker, whether the
// designator was refused or was accepted with nothing to list.
enum class Shows { Folder, Locked, Hidden, Empty, Desktop, Drive, ProgramFolder };

// The way a folder is named matters as much as the folder. Locked and Hidden give "(Leer)" when
// named by path, but their contents are listed when they are named by "pidl:" text, and Locked
// also through a shortcut. The prefixes match in any of the tried letter cases.
TEST_F(LarkspinForm, RootForEveryKindOfDesignator) {
    const std::string f = folder_;
    // The "sf:" cases give only a file name, so the shortcuts have to be in this folder beside the
    // program before the first case opens.
    const std::string links = ProgramDir() + "sflinks";
    CreateDirectoryA(links.c_str(), nullptr);
    WriteParsedShortcut(links + "\\fixture.lnk", f);
    WriteParsedShortcut(links + "\\locked.lnk", f + "\\Locked");
    WriteParsedShortcut(links + "\\file.lnk", f + "\\A & B.txt");
    const std::string pidlFolder = ListText(f);

    const struct {
        std::string designator;
        bool none;
        Shows shows;
    } cases[] = {
        {f, false, Shows::Folder},
        {f + "\\", false, Shows::Folder},
        {"C:", false, Shows::Drive},
        {f + "\\Locked", false, Shows::Empty},
        {"pidl:" + ListText(f + "\\Locked"), false, Shows::Locked},
        {f + "\\Hidden", false, Shows::Empty},
        {"pidl:" + ListText(f + "\\Hidden"), false, Shows::Hidden},
        {"pidl:", false, Shows::Desktop},
        {"PIDL:" + pidlFolder, false, Shows::Folder},
        {"Pidl:" + pidlFolder, false, Shows::Folder},
        {"sf:fixture.lnk", false, Shows::Folder},
        {"SF:fixture.lnk", false, Shows::Folder},
        {"sf:fixture", false, Shows::Empty},  // no extension is added
        {"sf:locked.lnk", false, Shows::Locked},
        {"sf:missing.lnk", false, Shows::Empty},
        {"sf:file.lnk", false, Shows::Empty},  // a file: accepted, but nothing to list
        {f + "\\A & B.txt", false, Shows::Empty},
        {f + "\\no such folder", false, Shows::Empty},
        {"pidl" + f, false, Shows::Empty},  // no colon: a path
        {"", true, Shows::ProgramFolder},
    };
    // A form keeps the top level it first resolved and shows it again on later activations. Each
    // case therefore needs a form of its own, or it would see the root of the case before.
    for (const auto& c : cases) {
        EndForm();
        NewForm();
        SCOPED_TRACE(c.none ? std::string("(no argument)") : c.designator);
        const TMenuItem& top = Open(c.none ? nullptr : c.designator.c_str());
        const std::vector<std::string> captions = Captions(top);
        EXPECT_TRUE(errors.empty());
        switch (c.shows) {
            case Shows::Folder:
                EXPECT_TRUE(Has(captions, "A && B.txt"));
                EXPECT_TRUE(Has(captions, "Sub"));
                break;
            case Shows::Locked:
                EXPECT_EQ(captions, std::vector<std::string>{"x.txt"});
                break;
            case Shows::Hidden:
                EXPECT_EQ(captions, std::vector<std::string>{"y.txt"});
                break;
            case Shows::Empty:
                EXPECT_TRUE(IsEmptyMarker(top));
                break;
            case Shows::Desktop:
                EXPECT_EQ(state().RootRecord.IdList, nullptr);  // the empty list stands for the desktop
                EXPECT_GT(top.Count(), 0);
                EXPECT_FALSE(IsEmptyMarker(top));
                break;
            case Shows::Drive:
                // Drive C: is recognised by its Windows folder, compared without regard to letter
                // case because the name's case differs between installations.
                EXPECT_TRUE(std::any_of(captions.begin(), captions.end(), [](const std::string& s) {
                    return lstrcmpiA(s.c_str(), "windows") == 0;
                }));
                break;
            case Shows::ProgramFolder:
                EXPECT_TRUE(Has(captions, "larkspin_form_test.exe"));
                break;
        }
        // A root that was accepted gets the image list; "(Leer)" for no root gets none.
        const bool accepted = c.shows != Shows::Empty || c.designator == "sf:file.lnk";
        // An accepted root gets an image list even if nothing is listed below it. This separates
        // the shortcut to a file, which is accepted, from a plain path to the same file, which is
        // refused, though both show "(Leer)".
        EXPECT_EQ(form->lkMainMenu.Images != nullptr, accepted);
    }
    DeleteFileA((links + "\\fixture.lnk").c_str());
    DeleteFileA((links + "\\locked.lnk").c_str());
    DeleteFileA((links + "\\file.lnk").c_str());
    RemoveDirectoryA(links.c_str());
}

// A folder whose ParseDisplayName hands out a fresh one-item list with the given result
// code and attributes, and records what it was asked.
class ParsingFolder : public FakeShellFolder {
public:
    HRESULT parseResult = S_OK;
    ULONG parsedAttributes = 0;
    HWND owner = nullptr;
    // Starts at a value that is not null, so that finding null afterwards proves the call was made
    // and passed no bind context.
    IBindCtx* bindContext = reinterpret_cast<IBindCtx*>(1);
    std::wstring name;
    ULONG asked = 0;
    LPITEMIDLIST handedOut = nullptr;

    // The attribute argument goes both ways: the caller's mask has to be saved in asked before it
    // is overwritten with the answer. S_FALSE is a success code, so FAILED is false for it and a
    // list is handed out; E_FAIL hands out null. The list belongs to the caller, and handedOut
    // keeps only its address.
    STDMETHODIMP ParseDisplayName(HWND window, IBindCtx* context, LPWSTR text, ULONG*, PIDLIST_RELATIVE* list,
                                  ULONG* inOut) override {
        owner = window;
        bindContext = context;
        name = text;
        asked = *inOut;
        *inOut = parsedAttributes;
        handedOut = FAILED(parseResult) ? nullptr : TextToIdList("AB");
        *list = static_cast<PIDLIST_RELATIVE>(handedOut);
        return parseResult;
    }
};

// A path is accepted only if the result is exactly S_OK, the folder attribute is set and none of
// the link, share, read-only and hidden attributes is. Other attributes, such as having
// subfolders, make no difference. A list that came with a refused answer has to be freed by
// GetPath, since its caller gets null.
TEST_F(LarkspinForm, GetPathTakesOnlyPlainFoldersAndFreesWhatItRefuses) {
    const struct {
        HRESULT result;
        ULONG attributes;
        bool accepted;
    } cases[] = {
        {S_OK, SFGAO_FOLDER, true},
        {S_OK, SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER, true},
        {S_OK, 0, false},
        {S_OK, SFGAO_FOLDER | SFGAO_LINK, false},
        {S_OK, SFGAO_FOLDER | SFGAO_SHARE, false},
        {S_OK, SFGAO_FOLDER | SFGAO_READONLY, false},
        {S_OK, SFGAO_FOLDER | 0x00080000, false},  // hidden
        {S_FALSE, SFGAO_FOLDER, false},            // only S_OK counts; the list still goes back
        {E_FAIL, SFGAO_FOLDER, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.result << " " << c.attributes);
        ParsingFolder folder;
        folder.parseResult = c.result;
        folder.parsedAttributes = c.attributes;
        Spy().Reset();
        LPITEMIDLIST list = form->GetPath(&folder, "C:\\Some Folder\\");
        EXPECT_EQ(folder.owner, Application.Handle());
        EXPECT_EQ(folder.bindContext, nullptr);
        EXPECT_EQ(folder.name, L"C:\\Some Folder\\");
        EXPECT_EQ(folder.asked, 0x200F0000u);
        EXPECT_EQ(folder.references, 1);  // borrowed
        if (c.accepted) {
            EXPECT_EQ(list, folder.handedOut);
            // An accepted list passes to the caller, who frees it; here that is the test.
            FreeIdList(list);
        } else {
            EXPECT_EQ(list, nullptr);
            if (folder.handedOut != nullptr) {
                EXPECT_EQ(std::count(Spy().Freed().begin(), Spy().Freed().end(), folder.handedOut), 1);
            }
        }
    }
}

// The item's list goes to the shell through the wide call.
SHELLEXECUTEINFOW gExecuted;
int gExecutions = 0;

// Stands in for the launch, so nothing is really started. It copies the structure but not what its
// pointers refer to, so lpIDList can be compared only while the record still owns that list.
// Returning TRUE reports a successful launch.
BOOL WINAPI FakeShellExecuteEx(SHELLEXECUTEINFOW* info) {
    gExecuted = *info;
    ++gExecutions;
    return TRUE;
}

TEST_F(LarkspinForm, ExecuteItemHandsTheShellTheRecordsList) {
    const TMenuItem& top = Open(folder_);
    TMenuItem* file = Find(top, "A && B.txt");
    ASSERT_NE(file, nullptr);
    // The hook lasts until the end of the test, so the stray items further down are also checked
    // against the replacement and not the real shell.
    ImportHook hook("shell32.dll", "ShellExecuteExW", reinterpret_cast<void*>(&FakeShellExecuteEx));
    gExecutions = 0;
    file->Click();
    ASSERT_EQ(gExecutions, 1);
    EXPECT_EQ(gExecuted.cbSize, sizeof(SHELLEXECUTEINFOW));
    EXPECT_EQ(gExecuted.fMask, static_cast<ULONG>(SEE_MASK_INVOKEIDLIST));
    EXPECT_EQ(gExecuted.hwnd, form->Handle());
    EXPECT_EQ(gExecuted.nShow, SW_SHOWNORMAL);
    EXPECT_EQ(gExecuted.lpIDList, state().MenuList[static_cast<std::size_t>(std::stoi(file->Hint))]->IdList);
    EXPECT_EQ(gExecuted.lpVerb, nullptr);
    EXPECT_EQ(gExecuted.lpFile, nullptr);
    EXPECT_EQ(gExecuted.lpParameters, nullptr);
    EXPECT_EQ(gExecuted.lpDirectory, nullptr);

    // A folder item opens its submenu instead; an item with a stray Hint does nothing.
    TMenuItem stray;
    // The table has only 6 records here, so 99999 is a number past its end, while "x" is no number
    // at all. Either one reaching the shell would raise the count from 1 to 2.
    stray.Hint = "99999";
    form->ExecuteItem(&stray);
    stray.Hint = "x";
    form->ExecuteItem(&stray);
    EXPECT_EQ(gExecutions, 1);
}

unsigned char gSettingsByte = 0;
int gSettingsCalls = 0;
DWORD gSettingsMask = 0;

// Writes only the first byte of the structure, where the flags under test lie as bit fields. The
// rest keeps whatever the caller put there.
void WINAPI FakeSHGetSettings(SHELLFLAGSTATE* state, DWORD mask) {
    ++gSettingsCalls;
    gSettingsMask = mask;
    std::memcpy(state, &gSettingsByte, 1);
}

// GetProcAddress also accepts an ordinal in place of a name, passed as a value up to 0xFFFF. Such
// a value is no address, so it must not reach strcmp. Other lookups go through unchanged.
FARPROC WINAPI NoDllGetVersion(HMODULE module, LPCSTR name) {
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && std::strcmp(name, "DllGetVersion") == 0) return nullptr;
    return GetProcAddress(module, name);
}

// Bit 0x01 is "show all objects" and turns both flags on; bit 0x08 is "show system files" and
// turns on only the second. 0xF6 sets all the bits except these two, which shows that the
// neighbouring settings are ignored.
TEST_F(LarkspinForm, ShowReadsTheViewFlags) {
    ImportHook hook("shell32.dll", "SHGetSettings", reinterpret_cast<void*>(&FakeSHGetSettings));
    const struct {
        unsigned char bits;
        bool hidden;
        bool system;
    } cases[] = {
        {0x00, false, false}, {0x01, true, true},   {0x08, false, true},
        {0x09, true, true},   {0xF6, false, false},
    };
    for (const auto& c : cases) {
        gSettingsByte = c.bits;
        gSettingsCalls = 0;
        // The application's window is made visible first, so that finding it hidden afterwards
        // shows that FormShow did it.
        ShowWindow(Application.Handle(), SW_SHOWNA);
        form->FormShow(form.get());
        EXPECT_FALSE(IsWindowVisible(Application.Handle()));
        EXPECT_EQ(gSettingsCalls, 1);
        EXPECT_EQ(gSettingsMask, static_cast<DWORD>(SSF_SHOWALLOBJECTS | SSF_SHOWSYSFILES));
        EXPECT_EQ(state().ShowHiddenItems, c.hidden) << int(c.bits);
        EXPECT_EQ(state().ShowSystemFiles, c.system) << int(c.bits);
    }
    // A shell32 without DllGetVersion: both flags false, the settings not asked.
    ImportHook noVersion("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&NoDllGetVersion));
    EXPECT_FALSE(ShellHasDllGetVersion());
    // With this byte both flags would come out true if the settings were read, so false has to
    // come from the missing version function.
    gSettingsByte = 0x09;
    gSettingsCalls = 0;
    form->FormShow(form.get());
    EXPECT_EQ(gSettingsCalls, 0);
    EXPECT_FALSE(state().ShowHiddenItems);
    EXPECT_FALSE(state().ShowSystemFiles);
}

TEST_F(LarkspinForm, HiddenItemsListedWhenTheViewShowsThem) {
    {
        // FormShow has to run before Open, because the listing uses the flags it stored. The block
        // ends the hook as soon as they are stored.
        const ImportHook hook("shell32.dll", "SHGetSettings", reinterpret_cast<void*>(&FakeSHGetSettings));
        gSettingsByte = 0x01;  // show all objects
        form->FormShow(form.get());
    }
    const TMenuItem& top = Open(folder_);
    TMenuItem* hidden = Find(top, "Hidden");
    ASSERT_NE(hidden, nullptr);
    hidden->Click();
    EXPECT_TRUE(IsEmptyMarker(*hidden));  // listed, but a hidden folder is not opened
}

TEST_F(LarkspinForm, SettingsErrorIsShownAndTheMenuStillWorks) {
    // SetUp has already made a form with the normal settings. It is ended here so that the next
    // one reads the value written below.
    EndForm();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orrinwick Software\\Larkspin", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char bogus[] = "no colour";
    // The size of a string value includes its terminating zero, and sizeof counts it: 9 characters
    // and the zero make 10 bytes.
    RegSetValueExA(key, "Color", 0, REG_SZ, reinterpret_cast<const BYTE*>(bogus), sizeof(bogus));
    RegCloseKey(key);
    NewForm();
    // The key is removed before the first assertion, so that a failure which leaves the test early
    // cannot pass the bad colour on to the forms of later tests.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Orrinwick Software\\Larkspin");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(form->lkMainMenu.LeftMargin, 0);
    EXPECT_EQ(form->Left(), GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) + 10);
    ASSERT_EQ(state().MenuList.size(), 1u);
    EXPECT_EQ(state().MenuList[0], &state().RootRecord);
    EXPECT_TRUE(static_cast<bool>(Application.OnDeactivate));
    EXPECT_TRUE(Has(Captions(Open(folder_)), "Sub"));
}

// Takes the place of CoCreateInstance and answers that the class is not registered. The output is
// set to null, as COM expects of a failed creation.
HRESULT WINAPI NoLinkObject(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out) {
    *out = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// FormActivate is called directly, so the exception arrives here and not at the application's
// handler. The second call has to remember the failure: an error box gives the activation back
// when it closes, and raising again would open the next box.
TEST_F(LarkspinForm, ShortcutObjectErrorLeavesThePopupAndIsNotRepeated) {
    ImportHook hook("ole32.dll", "CoCreateInstance", reinterpret_cast<void*>(&NoLinkObject));
    form->Params = {ProgramPath(), "sf:any.lnk"};
    // The error leaves the popup event and Popup before anything is shown; the
    // application's handler at the window procedure shows it.
    EXPECT_THROW(form->FormActivate(form.get()), AppError);
    EXPECT_EQ(form->lkMainMenu.Items.Count(), 0);
    EXPECT_EQ(state().RootRecord.IdList, nullptr);
    // A later activation shows nothing and raises nothing: no endless error boxes.
    EXPECT_NO_THROW(form->FormActivate(form.get()));
    EXPECT_EQ(form->lkMainMenu.Items.Count(), 0);
}

struct TrackCall {
    HMENU menu;
    UINT flags;
    int x;
    int y;
    HWND owner;
};
std::vector<TrackCall> gTracked;

// Records the call and returns at once, whereas the real function runs its own message loop until
// the user closes the menu and would hold up the test.
BOOL WINAPI FakeTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    gTracked.push_back({menu, flags, x, y, owner});
    return FALSE;  // closed without a choice
}

POINT gStartPoint{};

BOOL WINAPI CursorAtStart(LPPOINT point) {
    *point = gStartPoint;
    return TRUE;
}

// The two positions are kept apart on purpose. With the pointer now at (100, 200), the start
// position is (223, 245), and the menu has to open there; code that asked for the pointer on
// activation would give (100, 200).
TEST_F(LarkspinForm, ActivationPopsTheMenuUpWhereThePointerWasAtStart) {
    form->Params = {ProgramPath(), folder_};
    POINT now{};
    GetCursorPos(&now);
    // The program's start read the pointer here; it has moved since.
    gStartPoint = POINT{now.x + 123, now.y + 45};
    ASSERT_TRUE(ReadMenuPoint(&CursorAtStart));
    ImportHook hook("user32.dll", "TrackPopupMenu", reinterpret_cast<void*>(&FakeTrackPopupMenu));
    gTracked.clear();
    form->FormActivate(form.get());
    ASSERT_EQ(gTracked.size(), 1u);
    EXPECT_EQ(gTracked[0].x, now.x + 123);
    EXPECT_EQ(gTracked[0].y, now.y + 45);
    EXPECT_EQ(gTracked[0].flags, static_cast<UINT>(TPM_LEFTALIGN | TPM_RIGHTBUTTON));
    EXPECT_EQ(gTracked[0].owner, form->lkMainMenu.WindowHandle());
    EXPECT_EQ(gTracked[0].menu, form->lkMainMenu.Handle());
    // The popup event filled the top level before the menu was shown.
    EXPECT_TRUE(Has(Captions(form->lkMainMenu.Items), "Sub"));
    EXPECT_EQ(GetMenuItemCount(gTracked[0].menu), form->lkMainMenu.Items.Count());
}

// Sets the error code before failing, as the real function does, so that the caller has a definite
// system error to report.
BOOL WINAPI NoCursor(LPPOINT) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

TEST_F(LarkspinForm, PointerFailureStopsTheStart) {
    EndForm();
    std::vector<std::string> shown;
    // Has to come after EndForm, which clears the handler. It captures the local vector by
    // reference, so it is removed again before the test returns.
    Application.OnException = [&](TComponent*, const std::exception& e) { shown.push_back(e.what()); };
    EXPECT_NE(LarkspinMain(&NoCursor), 0);
    Application.OnException = nullptr;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].empty());
    EXPECT_EQ(Application.MainForm(), nullptr);
    EXPECT_EQ(larkspinmainform, nullptr);
    NewForm();
}

// -- Entries' lists and icons when needed; Escape while a submenu is read ---------------

TEST_F(LarkspinForm, SystemImageListIsTheOneTheFileInformationCallGives) {
    SHFILEINFOA info{};
    const DWORD_PTR list =
        SHGetFileInfoA("", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SMALLICON);
    // SHGFI_ICON makes an icon that the caller has to destroy. The image list returned beside it
    // belongs to the system and is left alone.
    if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(GetSystemImageList(), reinterpret_cast<HIMAGELIST>(list));
}

// Follows an item's Hint to its slot in the table. The item must be one made from a folder entry:
// a placeholder or the "(Leer)" marker has no record, and a Hint that is no number or lies outside
// the table throws.
TMenuRecord* RecordOfItem(const TLarkspinState& state, const TMenuItem& item) {
    return state.MenuList.at(static_cast<std::size_t>(std::stoi(item.Hint)));
}

// A record first holds only its own item, relative to Parent, which is cheap for entries that are
// never chosen. When an entry is opened or launched, the parent's whole list and its own are
// joined, the result replaces the relative list and Relative turns false. The parent therefore has
// to be whole before its children can be.
TEST_F(LarkspinForm, EntriesKeepTheirRelativeListsUntilTheWholeListIsNeeded) {
    const TMenuItem& top = Open(folder_);
    for (int i = 0; i < top.Count(); ++i) {
        const TMenuRecord* record = RecordOfItem(state(), *top.Items(i));
        EXPECT_TRUE(record->Relative) << top.Items(i)->Caption;
        EXPECT_EQ(record->Parent, &state().RootRecord);
        // A size of 0 is the terminator of a list. Finding it directly behind the first item means
        // the list holds exactly one.
        EXPECT_EQ(NextItemId(record->IdList)->mkid.cb, 0);  // one item below the root
    }
    // Opening Sub needs its whole list: made from the root's and its own, which goes.
    TMenuItem* sub = Find(top, "Sub");
    TMenuRecord* subRecord = RecordOfItem(state(), *sub);
    LPITEMIDLIST relative = subRecord->IdList;
    Spy().Reset();
    sub->Click();
    EXPECT_FALSE(subRecord->Relative);
    EXPECT_EQ(ParsingNameOf(static_cast<PCIDLIST_ABSOLUTE>(subRecord->IdList)), folder_ + "\\Sub");
    // Freed (the allocator may hand the address out again for other blocks), once.
    EXPECT_NE(std::count(Spy().Freed().begin(), Spy().Freed().end(), relative), 0);
    EXPECT_EQ(Spy().DoubleFrees(), 0);
    // Its entries keep theirs relative to it until one is chosen.
    TMenuItem* inner = Find(*sub, "inner.txt");
    ASSERT_NE(inner, nullptr);
    TMenuRecord* innerRecord = RecordOfItem(state(), *inner);
    EXPECT_TRUE(innerRecord->Relative);
    EXPECT_EQ(innerRecord->Parent, subRecord);
    ImportHook hook("shell32.dll", "ShellExecuteExW", reinterpret_cast<void*>(&FakeShellExecuteEx));
    gExecutions = 0;
    inner->Click();
    ASSERT_EQ(gExecutions, 1);
    EXPECT_FALSE(innerRecord->Relative);
    EXPECT_EQ(gExecuted.lpIDList, innerRecord->IdList);
    EXPECT_EQ(ParsingNameOf(static_cast<PCIDLIST_ABSOLUTE>(innerRecord->IdList)),
              folder_ + "\\Sub\\inner.txt");
    // Made once: asked again, the same list.
    EXPECT_EQ(AbsoluteIdList(*innerRecord), static_cast<PCIDLIST_ABSOLUTE>(innerRecord->IdList));
}

// The icon lookup is put off until an item is drawn, so this draws each item once and compares
// index and pixels with a listing that looked all icons up at the start. The items cover a
// document, a program, a folder and shortcuts to a file and to a place that is not a file.
TEST_F(LarkspinForm, IconsAreLookedUpWhenFirstDrawn) {
    const TempFolder temp("lkicons");
    const std::string items = temp.Path() + "\\Items";
    MakeFolder(items);
    MakeFile(items + "\\plain.txt");
    MakeFile(items + "\\tool.exe");
    MakeFolder(items + "\\folder");
    WriteShortcutToPath(items + "\\to plain.lnk", items + "\\plain.txt");
    UniqueAbsoluteList computer(MyComputerList());
    WriteShortcut(items + "\\computer.lnk", computer.get());
    // The icons that the listing with one file-information call per item gives.
    UniqueAbsoluteList itemsList(ParseName(items));
    const std::vector<TReferenceEntry> reference =
        ReferenceListing(itemsList.get(), TestDesktop(), false, false);

    // Items is read as a submenu of a parent folder, so its entries come from the lazy path. They
    // have to arrive in the reference's order, because item i is compared with entry i.
    TMenuItem* folder = Find(Open(temp.Path()), "Items");
    ASSERT_NE(folder, nullptr);
    folder->Click();
    ASSERT_EQ(folder->Count(), static_cast<int>(reference.size()));
    TPopupMenu& menu = form->lkMainMenu;
    HIMAGELIST system = menu.Images->Handle();
    const int width = menu.Images->Width();
    const int height = menu.Images->Height();
    const TestSurface drawn(200, 24);
    const TestSurface expected(200, 24);
    for (int i = 0; i < folder->Count(); ++i) {
        TMenuItem* item = folder->Items(i);
        SCOPED_TRACE(item->Caption);
        // Checked before ImageIndex is compared with a number. The same test after the draw
        // message shows that drawing settled the index.
        EXPECT_TRUE(item->ImageIndex.Pending());
        const int want = reference[static_cast<std::size_t>(i)].IconIndex;
        ASSERT_EQ(reference[static_cast<std::size_t>(i)].Caption, item->Caption);
        // The item drawn by the menu, and the reference icon drawn where the menu puts it.
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hDC = drawn.Dc();
        draw.rcItem = RECT{0, 0, 200, 24};
        // An owner-drawn menu finds its item through this value. SendMessage returns only when the
        // drawing is done, so the surface can be examined straight after it.
        draw.itemData = reinterpret_cast<ULONG_PTR>(item);
        SendMessageA(menu.WindowHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        EXPECT_FALSE(item->ImageIndex.Pending());
        EXPECT_EQ(item->ImageIndex, want);
        RECT row{0, 0, 200, 24};
        // The icon is drawn transparently, so the pixels around it show the background. Both
        // surfaces need the same menu colour below it for the comparison to hold.
        FillRect(expected.Dc(), &row, GetSysColorBrush(COLOR_MENU));
        // The icon is centred in its column and in the row. In a column 20 wide, an icon of 16 by
        // 16 starts at x = (20 - 16) / 2 = 2 and y = (24 - 16) / 2 = 4. Only this rectangle is
        // compared, which leaves the caption out.
        const int x = (menu.ImageColumnWidth() - width) / 2;
        const int y = (24 - height) / 2;
        ImageList_Draw(system, want, expected.Dc(), x, y, ILD_TRANSPARENT);
        int differing = 0;
        for (int py = y; py < y + height; ++py) {
            for (int px = x; px < x + width; ++px) differing += drawn.At(px, py) != expected.At(px, py);
        }
        EXPECT_EQ(differing, 0);
    }
}

// GetAsyncKeyState reports a key that is down in the highest bit and a press since the last call
// in the lowest; 0x8001 sets both. Other keys read as up.
SHORT WINAPI EscapeDown(int key) { return key == VK_ESCAPE ? static_cast<SHORT>(0x8001) : 0; }

// Breaking off has to leave the submenu as if it had not been opened. A half-filled one marked as
// read would hide the remaining files for the rest of the run.
TEST_F(LarkspinForm, EscapeWhileASubmenuIsReadLeavesItUnread) {
    const TempFolder temp("lkescape");
    const std::string big = temp.Path() + "\\Big";
    MakeFolder(big);
    for (int i = 0; i < 300; ++i) MakeFile(big + "\\file" + std::to_string(i) + ".txt");
    TMenuItem* folder = Find(Open(temp.Path()), "Big");
    ASSERT_NE(folder, nullptr);
    const std::size_t records = state().MenuList.size();
    {
        // The hook covers only the first click. After the block Escape reads normally again, so
        // the second click can read all 300 files and add one record for each.
        const ImportHook hook("user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&EscapeDown));
        folder->Click();
    }
    // Still unread: the placeholder, no records, and read when it opens again.
    EXPECT_EQ(folder->Tag, 0);
    ASSERT_EQ(folder->Count(), 1);
    EXPECT_EQ(folder->Items(0)->Caption, "-");
    EXPECT_EQ(state().MenuList.size(), records);
    folder->Click();
    EXPECT_EQ(folder->Tag, -1);
    EXPECT_EQ(folder->Count(), 300);
    EXPECT_EQ(state().MenuList.size(), records + 300);
}

}  // namespace
