// The program-file check on real programs under Wine: the programs of this build and
// every program and library of the system folder pass it, read through the same open
// file the icon readers' guard uses; damaged copies of the build's programs fail it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filehead.h"
#include "iconfile.h"
#include "programfile_cases.h"
#include "utf.h"

namespace {

// A build product's path as Wine reaches it: the host's root is the drive Z:.
std::string BuildPath(std::string hostPath) {
    for (char& c : hostPath) {
        if (c == '/') c = '\\';
    }
    return "Z:" + hostPath;
}

// The check as the tray's guard makes it: on the file opened as a disk file.
bool FileIsSound(const std::string& path) {
    const UniqueHandle file = OpenDiskFile(Utf8ToWide(path));
    std::uint64_t size = 0;
    if (!file || !OpenFileSize(file.get(), size)) return false;
    return ProgramResourcesAreSound(size,
                                    [&file](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
                                        return ReadFileAt(file.get(), offset, count, out);
                                    });
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const UniqueHandle file = OpenDiskFile(Utf8ToWide(path));
    std::uint64_t size = 0;
    if (!file || !OpenFileSize(file.get(), size)) return bytes;
    bytes.resize(static_cast<std::size_t>(size));
    if (!ReadFileAt(file.get(), 0, bytes.size(), bytes.data())) bytes.clear();
    return bytes;
}

// The build's programs that carry icons: the two programs and the tests' icon library.
std::vector<std::string> ProgramsWithIcons() {
    return {BuildPath(LARK_LARKSPIN_EXE), BuildPath(LARK_NIMBECK_EXE), BuildPath(LARK_TRAYICONS_DLL)};
}

}  // namespace

TEST(ProgramFileCorpus, BuildProgramsPass) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof(self));
    std::vector<std::string> programs = ProgramsWithIcons();
    programs.push_back(self);  // a program without resources
    for (const std::string& path : programs) {
        EXPECT_TRUE(FileIsSound(path)) << path;
    }
}

TEST(ProgramFileCorpus, SystemProgramsPass) {
    char system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(system, sizeof(system)), 0u);
    int checked = 0;
    for (const char* pattern : {"\\*.dll", "\\*.exe", "\\*.cpl", "\\*.ocx"}) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((std::string(system) + pattern).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string path = std::string(system) + "\\" + found.cFileName;
            std::vector<std::uint8_t> head;
            if (!ReadFileHead(Utf8ToWide(path), 2, head) || !StartsLikeProgramFile(head.data(), head.size()))
                continue;
            EXPECT_TRUE(FileIsSound(path)) << path;
            ++checked;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    std::printf("  %d programs and libraries of %s\n", checked, system);
    EXPECT_GT(checked, 100);
}

TEST(ProgramFileCorpus, DamagedBuildProgramsFail) {
    for (const std::string& path : ProgramsWithIcons()) {
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        ASSERT_FALSE(bytes.empty()) << path;
        ASSERT_NE(programcases::TypeEntry(bytes, programcases::Locate(bytes), 14), 0u)
            << path << ": an icon group";
        for (const programcases::Case& c : programcases::DamagedPrograms(bytes)) {
            EXPECT_FALSE(ProgramResourcesAreSound(c.bytes.data(), c.bytes.size())) << path << ": " << c.name;
        }
    }
}
