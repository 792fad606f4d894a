// Which names and paths the system opens as devices: the tables of devicename_cases.h,
// and the rule's parts one at a time.
#include "devicename.h"

#include <gtest/gtest.h>

#include <string>

#include "devicename_cases.h"

TEST(DeviceName, NamesTable) {
    for (const devicecases::Case& c : devicecases::Names()) {
        EXPECT_EQ(IsDeviceName(c.path), c.device) << "[" << c.path << "]";
        // A bare name is a path of one component.
        EXPECT_EQ(NamesDevice(c.path), c.device) << "[" << c.path << "]";
    }
}

TEST(DeviceName, PathsTable) {
    for (const devicecases::Case& c : devicecases::Paths()) {
        EXPECT_EQ(NamesDevice(c.path), c.device) << "[" << c.path << "]";
    }
}

// Every device name stays one in any folder, in any case and with any extension; a name
// that is none stays none there.
TEST(DeviceName, NameInFolders) {
    const char* const folders[] = {"C:\\",           "C:\\a b\\",  "D:/x/", "\\\\server\\share\\",
                                   "\\\\?\\C:\\x\\", "relative\\", "Z:"};
    for (const devicecases::Case& c : devicecases::Names()) {
        const std::string name = c.path;
        if (name.empty() || name == "." || name.find_first_of("\\/") != std::string::npos) continue;
        for (const char* folder : folders) {
            EXPECT_EQ(NamesDevice(folder + name), c.device) << folder << name;
        }
    }
    for (const char* stem : {"con", "NUL", "Com7", "lPt2"}) {
        for (const char* extension : {"", ".lnk", ".ICO", ".bmp", ".tar.gz", "."}) {
            EXPECT_TRUE(NamesDevice(std::string("C:\\folder\\") + stem + extension)) << stem << extension;
        }
    }
}
