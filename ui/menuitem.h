#pragma once
// The items of a popup menu (menus.h): a tree of TMenuItem, each owning its children,
// and the image index that an item may leave to be looked up when it is first drawn.
// Free of Windows headers.
#include <memory>
#include <string>
#include <vector>

#include "component.h"

class TPopupMenu;

// Looks up the images of items whose image index is left until it is first needed.
class TImageLookup {
public:
    // The image index for the key an item was given; -1 for none.
    virtual int LookUpImage(int key) = 0;

protected:
    ~TImageLookup() = default;
};

// An item's image index: known (an index in the menu's Images, or -1 for none), or left
// to a lookup that is asked the first time the index is read and whose answer is kept.
// The menu reads it only to draw the item, so a menu of thousands of items asks for the
// few dozen that are shown.
class TImageIndex {
public:
    TImageIndex(int index = -1) : index_(index) {}  // NOLINT: an index stands for itself
    TImageIndex& operator=(int index) {
        index_ = index;
        lookup_ = nullptr;
        return *this;
    }
    // Leaves the index to lookup, asked with key when the index is first read.
    void LookUpLater(TImageLookup* lookup, int key) {
        lookup_ = lookup;
        key_ = key;
    }
    // The index, looked up now if it was left to a lookup.
    operator int() const;  // NOLINT: read as the index it stands for
    // True when the item shows an image or may (its index is still to be looked up);
    // asks nothing.
    bool MayShow() const { return lookup_ != nullptr || index_ >= 0; }
    // True when the index is still to be looked up.
    bool Pending() const { return lookup_ != nullptr; }

private:
    mutable TImageLookup* lookup_ = nullptr;
    mutable int index_;
    int key_ = 0;
};

class TMenuItem : public TComponent {
public:
    TMenuItem() = default;
    ~TMenuItem() override;

    // UTF-8. "&" access keys (any character; matched in either case), "&&" a literal
    // "&"; "-" a separator line when the item has neither a click event nor children.
    // (The fields are in an order that leaves no gaps: a folder's menu may hold
    // thousands of items.)
    std::string Caption;
    std::string Hint;        // free text for the program; shown nowhere
    TImageIndex ImageIndex;  // index in the menu's Images; -1 for none
    TNotifyEvent OnClick;    // sender: this item
    int Tag = 0;             // free integer for the program
    bool Enabled = true;
    // The menu's default item (the one a double click would choose): drawn in bold by
    // the system; owner-drawn items look no different.
    bool Default = false;

    TMenuItem* Parent() const { return parent_; }
    int Count() const { return children_ ? static_cast<int>(children_->size()) : 0; }
    // The child at index; raises std::out_of_range for an index that names none.
    TMenuItem* Items(int index) const;
    // Appends item as the last child; the item is owned by this item from now on.
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    // Removes the child at index and destroys it (with its own children).
    void Delete(int index);
    void Clear();
    // The menu that holds this item's tree, or null.
    TPopupMenu* GetParentMenu() const;
    // Raises OnClick with this item as sender.
    void Click();
    // Shown as a separator line: a "-" caption on an item that can be neither chosen
    // nor opened (an entry named "-" with a click event or children stays an item).
    bool IsLine() const;

private:
    friend class TPopupMenu;
    void Changed();
    // Counts changes to the children (and to their having children), so that a submenu
    // whose children stayed as they were is not made anew each time it opens.
    unsigned changes_ = 0;
    TMenuItem* parent_ = nullptr;
    TPopupMenu* menu_ = nullptr;  // set on the root item only
    // Made when the first child is added: most items never have one.
    std::unique_ptr<std::vector<std::unique_ptr<TMenuItem>>> children_;
};
