#pragma once
// Icon files for the directory check: a sound one of one colour and a table of damaged
// ones, each made from it. Shared by the native check test and the tray reader's test
// under Wine, which writes them to files.
#include <cstdint>
#include <string>
#include <vector>

namespace iconcases {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline void Append32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 16 x 16 and a 32 x 32 image, 32 bits per pixel, all of one colour (0xRRGGBB).
inline Bytes SolidIcon(std::uint32_t rgb, std::uint16_t type = 1) {
    const int sides[2] = {16, 32};
    std::vector<Bytes> images;
    for (int side : sides) {
        Bytes image;
        Append32(image, 40);
        Append32(image, static_cast<std::uint32_t>(side));
        Append32(image, static_cast<std::uint32_t>(side * 2));  // colour and mask rows
        image.push_back(1);
        image.push_back(0);  // planes
        image.push_back(32);
        image.push_back(0);  // bits per pixel
        for (int i = 0; i < 6; ++i) Append32(image, 0);
        for (int i = 0; i < side * side; ++i) {
            image.push_back(static_cast<std::uint8_t>(rgb));
            image.push_back(static_cast<std::uint8_t>(rgb >> 8));
            image.push_back(static_cast<std::uint8_t>(rgb >> 16));
            image.push_back(0xFF);
        }
        image.resize(image.size() + static_cast<std::size_t>(((side + 31) / 32) * 4 * side), 0);  // mask
        images.push_back(image);
    }
    Bytes file(6 + 16 * images.size(), 0);
    Put16(file, 2, type);
    Put16(file, 4, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(file.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        file[entry] = static_cast<std::uint8_t>(sides[i]);
        file[entry + 1] = static_cast<std::uint8_t>(sides[i]);
        Put16(file, entry + 4, 1);
        Put16(file, entry + 6, 32);
        Put32(file, entry + 8, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, entry + 12, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
    return file;
}

inline Bytes Hex(const std::string& text) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

struct Case {
    const char* name;
    Bytes bytes;
};

// Icon files whose directory does not fit the file. The system's reader faults on the
// first two (a count of 65,535 in 22 bytes; an image at 0x7FFFFFF0).
inline std::vector<Case> DamagedIcons() {
    const Bytes good = SolidIcon(0xE00000);
    const std::size_t first = 6, second = 6 + 16;
    std::vector<Case> cases;
    cases.push_back({"65,535 images in 22 bytes", Hex("00000100ffff10100000010020002800000016000000")});
    cases.push_back({"image at 0x7FFFFFF0", Hex("000001000100101000000100200028040000f0ffff7f")});
    Bytes b = good;
    Put16(b, 4, 3);
    b.resize(6 + 16 * 2 + 8);  // the third entry would run past the end of the file
    cases.push_back({"count past the end", b});
    b = good;
    Put32(b, first + 8, 0x7FFFFFF0);
    cases.push_back({"image size past the end", b});
    b = good;
    Put32(b, second + 8, static_cast<std::uint32_t>(good.size()) - Get32(good, second + 12) + 1);
    cases.push_back({"last image one byte too long", b});
    b = good;
    Put32(b, second + 12, static_cast<std::uint32_t>(good.size()));
    cases.push_back({"image offset at the end", b});
    b = good;
    Put32(b, first + 12, 0xFFFFFFF0);
    Put32(b, first + 8, 0x20);
    cases.push_back({"offset and size wrap around", b});
    b = good;
    Put32(b, first + 8, 0);
    cases.push_back({"empty image", b});
    b = good;
    Put16(b, 4, 0);
    cases.push_back({"no images", b});
    cases.push_back({"cut in the directory", Bytes(good.begin(), good.begin() + 20)});
    cases.push_back({"cut in the pixels", Bytes(good.begin(), good.begin() + 200)});
    cases.push_back({"header alone", Bytes(good.begin(), good.begin() + 6)});
    return cases;
}

}  // namespace iconcases
