#pragma once
// A folder's listing by the program's listing, for the listing tests: the folder bound
// with BindListedFolder and read with ListFolder. Its entries' lists are freed when the
// test is done with it. Each entry can be asked for what the menu makes of it when it is
// needed: its whole list (when it is opened) and its icon (when it is first drawn).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cpidl.h"
#include "handles.h"
#include "listing.h"

struct Listing {
    ComPtr<IShellFolder> listed;
    PCIDLIST_ABSOLUTE folder = nullptr;  // borrowed; null for the desktop
    TObjectList entries;
    bool complete = false;  // what ListFolder returned
    std::vector<UniqueAbsoluteList> wholes;

    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() { FreeObjectLists(entries); }

    // Lists the folder (its absolute list, null for the desktop itself; it must outlive
    // the listing), bound from desktop, with the view flags given.
    void Read(PCIDLIST_ABSOLUTE folderList, IShellFolder* desktop, bool showHidden = false,
              bool showSystem = false) {
        folder = folderList;
        listed = BindListedFolder(folderList, desktop);
        complete = ListFolder(entries, listed.Get(), folderList, nullptr, showHidden, showSystem);
    }

    // The entry's absolute list, made as the menu makes it when the entry is opened;
    // kept with the listing.
    PCIDLIST_ABSOLUTE Whole(const TObjectItem& entry) {
        wholes.emplace_back(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(folder, entry.IdList)));
        return wholes.back().get();
    }
    // The entry's icon, looked up as the menu looks it up when the entry is first drawn.
    int Icon(const TObjectItem& entry) const { return LookUpIcon(listed.Get(), folder, entry.IdList); }

    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const TObjectItem& entry : entries) captions.push_back(entry.Caption);
        return captions;
    }
    std::set<std::string> CaptionSet() const {
        const std::vector<std::string> captions = Captions();
        return std::set<std::string>(captions.begin(), captions.end());
    }
    // The first entry with this caption; null when there is none.
    const TObjectItem* Find(const std::string& caption) const {
        for (const TObjectItem& entry : entries) {
            if (entry.Caption == caption) return &entry;
        }
        return nullptr;
    }
};
