#pragma once
// The tray loader's main form: one notification-area icon per usable entry of the list
// file, a popup menu with "Schließen" and "Ausführen", and the table of what each icon
// starts.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "form.h"
#include "lkUtils.h"
#include "menus.h"
#include "standby.h"
#include "traycore.h"
#include "trayicon.h"

// One record per usable entry, in list-file order; a tray component's Tag is its index.
using TTrayArray = std::vector<TTrayRecord>;
extern TTrayArray TrayArray;

class Tnimbeckmainform : public TForm {
public:
    Tnimbeckmainform();
    ~Tnimbeckmainform() override;

    void FormCreate(TComponent* sender);
    void FormShow(TComponent* sender);
    // Reads "nimbeck.lst" beside the program file.
    void ShowTrayIcons();
    // The entry callback of the list reader: one record and one tray component, which
    // takes the entry's icon.
    void AddtolkList(TTrayEntry entry);
    void TrayItemClick(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y);
    void TrayItemDblClick(TComponent* sender);
    void Ausfhren1Click(TComponent* sender);
    void Schlieen1Click(TComponent* sender);

    // Plain items drawn by the system, captions in UTF-8; shown for the tray icon that
    // was right-clicked (PopupComponent).
    TPopupMenu PopupMenu1;
    TMenuItem* Schlieen1 = nullptr;
    TMenuItem* Ausfhren1 = nullptr;
    // The larkspin waiting for the next double click on an "lk" entry's icon, while the
    // list has one.
    TStandby Standby;
    // The tray components, owned by the form; destroyed with it, last to first, they
    // remove their icons.
    std::vector<std::unique_ptr<TRxTrayIcon>> TrayIcons;
};

// The folder of the running program file, with its trailing "\".
std::string ProgramFolder();
