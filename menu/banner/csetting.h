#pragma once
// The settings key of the programs under HKEY_CURRENT_USER.
#include <string>

#include "registry.h"

// Opens "\Software\Orrinwick Software\<appKey>[\<subKey>]" under HKEY_CURRENT_USER in
// registry, creating it only when canCreate; returns whether the key is open.
bool OpenSettingsKey(TRegistry& registry, const std::string& appKey, const std::string& subKey,
                     bool canCreate);
