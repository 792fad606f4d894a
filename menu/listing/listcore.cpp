#include "listcore.h"

#include <array>

#include "textbytes.h"

std::string PathExtension(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    const std::string::size_type separator = path.find_last_of("\\:");
    if (separator != std::string::npos && separator > dot) return std::string();
    return AsciiLowerCase(path.substr(dot));
}

bool HasSystemFileExtension(const std::string& path) {
    static const std::array<const char*, 5> systemExtensions = {".dll", ".sys", ".vxd", ".386", ".drv"};
    const std::string extension = PathExtension(path);
    for (const char* candidate : systemExtensions) {
        if (extension == candidate) return true;
    }
    return false;
}
