// nimbeck: one notification-area icon per usable entry of "nimbeck.lst".
#include <windows.h>

#include "application.h"
#include "main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Application.Initialize();
    Application.SetTitle("nimbeck");
    Application.CreateForm<Tnimbeckmainform>();
    Application.Run();
    // The form goes with its tray components, which remove their icons.
    Application.DestroyComponents();
    TrayArray.clear();
    TrayArray.shrink_to_fit();
    Application.Uninitialize();
    return 0;
}
