#include "globals.h"

// The main unit's globals, which the listing reads; the program defines them in its
// main unit, the tests here.
POINT MenuPoint{};
IShellFolder* DesktopFolder = nullptr;
bool ShowHiddenItems = false;
bool ShowSystemFiles = false;
