/*
 * Checks that WriteFileAtomically replaces a file completely or leaves the old one as it was. The
 * write goes to a temporary file beside the target, which is then renamed over it, so the tests
 * inspect both paths after a success, a simulated crash and two kinds of failure. Each test works
 * in its own temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testsupport::TempFolder temp{"atomic-file"};
    // Initialized from temp, so it must stay declared after it.
    const fs::path dir = temp.path();
};

struct Crash {};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path file = dir / "data.bin";
    // The second content is shorter, so remains of the first would show, and its explicit length
    // of 3 keeps the zero byte inside the string.
    const std::string first(100000, 'a'), second = std::string("b\0c", 3);
    for (const std::string& bytes : {first, second}) {
        std::string error = "unchanged";
        ASSERT_TRUE(platform::WriteFileAtomically(file, bytes, &error));
        EXPECT_EQ(error, "unchanged");
        EXPECT_EQ(Read(file), bytes);
        EXPECT_FALSE(fs::exists(platform::AtomicWriteTemporary(file)));
    }
    EXPECT_EQ(platform::AtomicWriteTemporary(file), dir / "data.bin.tmp");
    // The resulting file is readable and writable by its owner alone.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, ACrashBeforeTheRenameLeavesTheOldFileByteForByte) {
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(platform::WriteFileAtomically(file, "old"));
    platform::AtomicWriteOptions options;
    // Throws between the finished write and the rename, the moment when both files exist.
    options.afterTemporaryWritten = [] { throw Crash{}; };
    EXPECT_THROW(platform::WriteFileAtomically(file, "new and longer", nullptr, options), Crash);
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Read(platform::AtomicWriteTemporary(file)), "new and longer");  // written in full
}

TEST_F(AtomicFileTest, FailuresSayWhyAndTouchNothing) {
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "missing" / "file", "x", &error));
    EXPECT_EQ(error, "No such file or directory");

    // The target is a folder: the rename fails, the temporary is removed.
    fs::create_directories(dir / "folder" / "inside");
    error.clear();
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "folder", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    EXPECT_FALSE(fs::exists(dir / "folder.tmp"));
}

}  // namespace
