#pragma once
// Text splitting; no Windows dependency.
#include <string>
#include <vector>

using TStringArray = std::vector<std::string>;

// Each delimiter ends one field (empty or not); only a non-empty tail makes a field.
TStringArray SplitText(const std::string& text, char delimiter);
