#include "listcore.h"

#include <array>

std::string PathExtension(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    const std::string::size_type separator = path.find_last_of("\\:");
    if (separator != std::string::npos && separator > dot) return std::string();
    std::string extension = path.substr(dot);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

bool HasSystemFileExtension(const std::string& path) {
    static const std::array<const char*, 5> systemExtensions = {".dll", ".sys", ".vxd", ".386", ".drv"};
    const std::string extension = PathExtension(path);
    for (const char* candidate : systemExtensions) {
        if (extension == candidate) return true;
    }
    return false;
}
