/*
 * Edits the item tree and resolves image indexes on first read. Add, Delete and Clear report
 * through Changed, whose counts on the item and its parent reveal an outdated submenu.
 */
#include "menuitem.h"

#include <stdexcept>

#include "menutext.h"

// -- TImageIndex -----------------------------------------------------------------------

TImageIndex::operator int() const {
    if (lookup_ != nullptr) {
        TImageLookup* lookup = lookup_;
        // Asked once, whatever the answer: an image that can't be had is not asked again.
        lookup_ = nullptr;
        // Set before the call, so that a lookup that throws leaves -1 behind.
        index_ = -1;
        const int found = lookup->LookUpImage(key_);
        index_ = found < 0 ? -1 : found;
    }
    return index_;
}

// -- TMenuItem -------------------------------------------------------------------------

TMenuItem::~TMenuItem() = default;

void TMenuItem::Changed() {
    ++changes_;
    // The parent shows this item as a submenu or not depending on its children.
    if (parent_ != nullptr) ++parent_->changes_;
}

TMenuItem* TMenuItem::Items(int index) const {
    if (!children_) throw std::out_of_range("menu item has no children");
    // A negative index wraps to a huge unsigned value, so at() throws for it too.
    return children_->at(static_cast<std::size_t>(index)).get();
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
    if (!children_) children_ = std::make_unique<std::vector<std::unique_ptr<TMenuItem>>>();
    item->parent_ = this;
    children_->push_back(std::move(item));
    Changed();
    // Stays valid as the vector grows, which moves only the owning pointers.
    return children_->back().get();
}

void TMenuItem::Delete(int index) {
    // Covers a null children_ too, as Count() is then 0.
    if (index < 0 || index >= Count()) return;
    children_->erase(children_->begin() + index);
    Changed();
}

void TMenuItem::Clear() {
    if (children_) children_->clear();
    Changed();
}

TPopupMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->parent_ != nullptr) item = item->parent_;
    return item->menu_;
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

// Count() is also 0 after Clear, so an emptied "-" item without OnClick is a line again.
bool TMenuItem::IsLine() const { return IsMenuLine(Caption) && !OnClick && Count() == 0; }
