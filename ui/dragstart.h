#pragma once
// When a press of the button becomes a drag: the pointer has left the drag rectangle
// around the point of the press (the system's drag width and height on either side of
// it) while the button stayed down. A release before that is a click. No Windows calls:
// the caller hands in the points and the rectangle's half sizes.
class TDragStart {
public:
    // The button went down at (x, y).
    void Press(int x, int y);
    // The pointer is at (x, y), the button down or not. True once, at the move that
    // leaves the rectangle with the button down; the press is then used up. A move with
    // the button up ends the press (its release was missed).
    bool Move(int x, int y, bool buttonDown, int halfWidth, int halfHeight);
    // The button went up: whatever was pressed is a click.
    void Release() { pressed_ = false; }
    bool Pressed() const { return pressed_; }

private:
    bool pressed_ = false;
    int x_ = 0;
    int y_ = 0;
};
