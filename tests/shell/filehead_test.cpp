// Files the user names, as the checks before the system's readers open them: devices by
// name and by what they are, pipes, FIFOs made on the host, folders and plain files.
#include "filehead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devicename.h"
#include "devicename_cases.h"
#include "iconfile.h"
#include "test_files.h"
#include "utf.h"

namespace {

const char* KindName(TFileKind kind) {
    switch (kind) {
        case TFileKind::Disk:
            return "disk";
        case TFileKind::Missing:
            return "missing";
        case TFileKind::Other:
            return "other";
    }
    return "?";
}

}  // namespace

// The system's own judgement of a name (the one that decides what an open reaches under
// Wine) never calls a device what the rule calls none; names the table calls no device,
// the system does not either.
TEST(DeviceName, AgreesWithTheSystem) {
    using IsDosDeviceName = ULONG(WINAPI*)(PCWSTR);
    const auto system = reinterpret_cast<IsDosDeviceName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlIsDosDeviceName_U")));
    ASSERT_NE(system, nullptr);
    std::vector<devicecases::Case> cases = devicecases::Names();
    const std::vector<devicecases::Case> paths = devicecases::Paths();
    cases.insert(cases.end(), paths.begin(), paths.end());
    int devices = 0;
    for (const devicecases::Case& c : cases) {
        const bool systemDevice = system(Utf8ToWide(c.path).c_str()) != 0;
        devices += systemDevice ? 1 : 0;
        if (systemDevice) {
            EXPECT_TRUE(NamesDevice(c.path)) << "[" << c.path << "]";
        }
        if (!c.device) {
            EXPECT_FALSE(systemDevice) << "[" << c.path << "]";
        }
    }
    EXPECT_GT(devices, 30);
}

// What each kind of path opens as; a device, a pipe or a FIFO is never Disk, and a device's
// name is refused before anything is opened.
TEST(OpenDiskFile, Kinds) {
    const TempFolder temp("filehead");
    const std::string plain = WriteFileBytes(temp.Path() + "\\notes.txt", std::string("hello"));
    // A real file under a device's name, made through the form that takes names as they stand.
    const std::string com1 = WriteFileBytes(temp.Path() + "\\COM1.lnk", std::string("a file"));
    const std::string folder = temp.Path() + "\\folder";
    MakeFolder(folder);
    const HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\lk_filehead_test", PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                         1, 64, 64, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);

    struct Case {
        std::string path;
        TFileKind file;      // OpenDiskFile
        TFileKind orFolder;  // FileKindAt
    };
    std::vector<Case> cases = {
        {plain, TFileKind::Disk, TFileKind::Disk},
        {"\\\\?\\" + plain, TFileKind::Disk, TFileKind::Disk},
        {temp.Path() + "\\absent.txt", TFileKind::Missing, TFileKind::Missing},
        {folder, TFileKind::Missing, TFileKind::Disk},
        {com1, TFileKind::Other, TFileKind::Other},
        {"\\\\?\\" + com1, TFileKind::Other, TFileKind::Other},
        {"NUL", TFileKind::Other, TFileKind::Other},
        {"COM1", TFileKind::Other, TFileKind::Other},
        {"C:\\COM1", TFileKind::Other, TFileKind::Other},
        {"CONIN$", TFileKind::Other, TFileKind::Other},
        {"\\\\.\\COM1", TFileKind::Other, TFileKind::Other},
        {"\\\\.\\pipe\\lk_filehead_test", TFileKind::Other, TFileKind::Other},
    };
    // A FIFO under an ordinary name, and a link to a character device: only what opening
    // them gives tells.
    const std::string fifo = temp.Path() + "\\fifo.lnk";
    const std::string zero = temp.Path() + "\\zero.ico";
    const bool host = MakeHostFifo(fifo) && MakeHostLink(zero, "/dev/zero");
    if (host) {
        cases.push_back({fifo, TFileKind::Other, TFileKind::Other});
        cases.push_back({zero, TFileKind::Other, TFileKind::Other});
    } else {
        ADD_FAILURE() << "no FIFO made on the host";
    }
    for (const Case& c : cases) {
        TFileKind kind = TFileKind::Disk;
        const UniqueHandle file = OpenDiskFile(Utf8ToWide(c.path), &kind);
        EXPECT_STREQ(KindName(kind), KindName(c.file)) << c.path;
        EXPECT_EQ(file != nullptr, c.file == TFileKind::Disk) << c.path;
        EXPECT_STREQ(KindName(FileKindAt(Utf8ToWide(c.path))), KindName(c.orFolder)) << c.path;
    }
    CloseHandle(pipe);
}

// A FIFO that another process holds open: its read would wait for data that never
// comes. The head is never read, and nothing waits.
TEST(ReadFileHead, HeldFifoAndDevices) {
    const TempFolder temp("filehead");
    const std::string fifo = temp.Path() + "\\held.lnk";
    ASSERT_TRUE(MakeHostFifo(fifo));
    const FifoHolder holder(fifo);
    ASSERT_TRUE(holder.Held());
    std::vector<std::uint8_t> head{1, 2, 3};
    std::uint64_t size = 7;
    EXPECT_FALSE(ReadFileHead(Utf8ToWide(fifo), 100, head, &size));
    EXPECT_TRUE(head.empty());
    for (const char* device : {"NUL", "CON", "COM1", "\\\\.\\NUL"}) {
        EXPECT_FALSE(ReadFileHead(Utf8ToWide(device), 100, head)) << device;
    }

    const std::string plain = WriteFileBytes(temp.Path() + "\\plain.bin", std::string("0123456789"));
    ASSERT_TRUE(ReadFileHead(Utf8ToWide(plain), 4, head, &size));
    EXPECT_EQ(head, (std::vector<std::uint8_t>{'0', '1', '2', '3'}));
    EXPECT_EQ(size, 10u);
    ASSERT_TRUE(ReadFileHead(Utf8ToWide(plain), 100, head));
    EXPECT_EQ(head.size(), 10u);
    std::uint8_t middle[3] = {};
    const UniqueHandle file = OpenDiskFile(Utf8ToWide(plain));
    ASSERT_TRUE(ReadFileAt(file.get(), 4, sizeof(middle), middle));
    EXPECT_EQ(std::string(middle, middle + 3), "456");
    EXPECT_FALSE(ReadFileAt(file.get(), 8, 3, middle)) << "past the end";
}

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
