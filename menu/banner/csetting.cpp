/*
 * Points the caller's registry object at HKEY_CURRENT_USER and opens the program's key or subkey
 * through it.
 */
#include "csetting.h"

bool OpenSettingsKey(TRegistry& registry, const std::string& appKey, const std::string& subKey,
                     bool canCreate) {
    registry.RootKey = HKEY_CURRENT_USER;
    std::string path = "\\Software\\Orrinwick Software\\" + appKey;
    if (!subKey.empty()) path += "\\" + subKey;
    return registry.OpenKey(path, canCreate);
}
