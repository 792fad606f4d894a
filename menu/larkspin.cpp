// larkspin: pops a shell folder up as a cascading menu at the mouse pointer.
#include <windows.h>

#include "mainform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return LarkspinMain(&GetCursorPos); }
