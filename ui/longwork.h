#pragma once
// Long work on the user-interface thread while a menu is up or about to be: reading a
// big folder, making thousands of menu items. Nothing is drawn meanwhile, so once the
// work has taken longer than a moment the pointer shows the busy cursor, and the
// user's Escape asks the work to stop. The key is read from the asynchronous key
// state: a tracked menu's loop is waiting for the work, so the key's message sits in
// the queue behind the one being handled, where the work can't take it.
//
// Works nest: one begun while another runs on the thread is part of the outer one (its
// moment, cursor and Escape), so reading a submenu's folder and making its items show
// one busy spell.
#include <windows.h>

class TLongWork {
public:
    // Milliseconds of work before the busy cursor shows.
    static constexpr DWORD kMoment = 250;

    explicit TLongWork(DWORD moment = kMoment);
    // The cursor is put back as it was before the busy cursor showed.
    ~TLongWork();
    TLongWork(const TLongWork&) = delete;
    TLongWork& operator=(const TLongWork&) = delete;

    // Called by the work every so often: shows the busy cursor once the moment has
    // passed; false once the user has pressed Escape since the outermost work began
    // (and from then on), when the work should stop.
    bool GoOn();
    // True once GoOn has seen Escape.
    bool Stopped() const;
    // True while the busy cursor shows.
    bool Busy() const;

private:
    TLongWork* Outermost() { return outer_ != nullptr ? outer_ : this; }

    TLongWork* outer_;
    DWORD start_ = 0;
    DWORD moment_;
    DWORD lastLook_ = 0;
    HCURSOR before_ = nullptr;
    bool looked_ = false;
    bool busy_ = false;
    bool stopped_ = false;
};
