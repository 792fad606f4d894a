// The first bytes of real files, as the checks of icon and shortcut files read them.
#include "filehead.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "iconfile.h"
#include "test_files.h"
#include "utf.h"

// As many bytes as the limit allows or the file holds, whatever the buffer held before,
// and the file's whole size; a file that is not there gives false and nothing.
TEST(FileHead, ReadsUpToTheLimitOrTheEnd) {
    const TempFolder folder("filehead");
    const std::string bytes = "0123456789";
    const std::string ten = WriteFileBytes(folder.Path() + "\\ten.bin", bytes);
    const std::string empty = WriteFileBytes(folder.Path() + "\\empty.bin", std::string());
    struct Case {
        const std::string& path;
        std::size_t limit;
        std::size_t read;
        std::uint64_t size;
    };
    const Case cases[] = {{ten, 4, 4, 10},
                          {ten, 10, 10, 10},
                          {ten, 11, 10, 10},
                          {ten, 0, 0, 10},
                          {ten, kIconCheckBytes, 10, 10},
                          {empty, 100, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        const std::vector<std::uint8_t> expected(bytes.begin(),
                                                 bytes.begin() + static_cast<std::ptrdiff_t>(c.read));
        std::vector<std::uint8_t> head(3, 0xAA);
        std::uint64_t size = 99;
        EXPECT_TRUE(ReadFileHead(Utf8ToWide(c.path), c.limit, head, &size));
        EXPECT_EQ(head, expected);
        EXPECT_EQ(size, c.size);
        head.assign(3, 0xAA);
        EXPECT_TRUE(ReadFileHead(Utf8ToWide(c.path), c.limit, head));
        EXPECT_EQ(head, expected);
    }
    std::vector<std::uint8_t> head(3, 0xAA);
    EXPECT_FALSE(ReadFileHead(Utf8ToWide(folder.Path() + "\\missing.bin"), 100, head));
    EXPECT_TRUE(head.empty());
}
