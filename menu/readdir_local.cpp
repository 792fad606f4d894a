// Used only while the listing unit does not define the form's ReadDir itself.
#include "application.h"
#include "globals.h"
#include "mainform.h"

void Tlarkspinmainform::ReadDir(TObjectList& list, LPCITEMIDLIST folder) {
    ReadFolderInto(list, folder, DesktopFolder, Application.Handle(), ShowHiddenItems, ShowSystemFiles);
}
