#pragma once
// A folder's listing for the listing tests: its entries' lists are freed when the test
// is done with it.
#include <set>
#include <string>
#include <vector>

#include "listing.h"

struct Listing {
    TObjectList entries;
    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() { FreeObjectLists(entries); }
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
