// A start on a content folder whose catalog or first scene cannot be loaded ends at once with exit
// code 1 and one error line that says why.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The parent folders are made first because an ofstream creates no folders and would fail to open
// without a word. The stream is a temporary, so it is flushed and closed at the end of the
// statement, before the binary is started on the file.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, not an error. For the log that means no
// failure lines, which the count check in the test then reports.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines of a log written at error or exception level.
std::vector<std::string> Failures(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    // rfind with position 0 matches the tag at the start of a line alone, so a message that quotes
    // "[error]" further along is not counted.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[error]", 0) == 0 || line.rfind("[exception]", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(DamagedContent, AStartWithoutItsCatalogOrFirstSceneExitsOneWithOneErrorLine) {
    const std::string scene = R"({"address": "Scenes/Main", "kind": "scene", "file": "main.json"})";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // path in the folder, text
        std::string expected;                                     // what the one error line says
    };
    // The included catalog case names a first scene and lists it, so the missing include is what
    // has to stop the start.
    const std::vector<Case> cases = {
        {"no catalog", {}, "cannot be read: Content catalog"},
        {"truncated catalog", {{"catalog.json", R"({"firstScene": "Scenes/Ma)"}}, "cannot be read: Content catalog"},
        {"catalog not an object", {{"catalog.json", "[1, 2]"}}, "is not a JSON object"},
        {"missing included catalog",
         {{"catalog.json", R"({"firstScene": "Scenes/Main", "include": ["more/catalog.json"], "assets": [)" + scene +
                               "]}"}},
         "cannot be read: Content catalog"},
        {"no first scene named", {{"catalog.json", R"({"assets": []})"}},
         "The content catalog names no first scene: nothing can be shown"},
        {"first scene not listed", {{"catalog.json", R"({"firstScene": "Scenes/Main", "assets": []})"}},
         "The first scene 'Scenes/Main' could not be loaded"},
        {"first scene file missing", {{"catalog.json", R"({"firstScene": "Scenes/Main", "assets": [)" + scene + "]}"}},
         "The first scene 'Scenes/Main' could not be loaded"},
        {"first scene file damaged",
         {{"catalog.json", R"({"firstScene": "Scenes/Main", "assets": [)" + scene + "]}"}, {"main.json", "{\"objects\": [1,"}},
         "The first scene 'Scenes/Main' could not be loaded"},
    };
    const testsupport::TempFolder root("tessary-damaged");
    for (const Case& c : cases) {
        // The folder name is the case's index, found from its address: the first case uses "0".
        // This works because c is a reference into the vector; a copy would have an unrelated
        // address.
        const fs::path dir = root / std::to_string(&c - cases.data());
        const fs::path content = dir / "content";
        // The "no catalog" case has no files, so Write never runs for it. Making the folder here
        // lets that case test a missing catalog, not a missing folder.
        fs::create_directories(content);
        for (const auto& [path, text] : c.files) Write(content / path, text);

        // The single quotes keep paths with spaces whole in the shell. The frame limit ends a run
        // that starts after all, so a failing case does not hang the test.
        const std::string cmd = std::string("'") + TESSARY_BINARY + "' --headless --frames 30 --content '" +
                                content.string() + "' --data-dir '" + (dir / "data").string() + "' >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        // system returns a wait status, not an exit code, so it has to go through WIFEXITED and
        // WEXITSTATUS. A binary killed by a signal is normally reported by the shell as 128 plus
        // the signal number, which the comparison with 1 also catches.
        const int status = std::system(cmd.c_str());
        const std::string err = Slurp(dir / "err");
        ASSERT_TRUE(WIFEXITED(status)) << c.name << "\n" << err;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name << "\n" << err;
        const std::vector<std::string> failures = Failures(err);
        // This is an ASSERT because the next line reads failures[0].
        ASSERT_EQ(failures.size(), 1u) << c.name << "\n" << err;
        EXPECT_NE(failures[0].find(c.expected), std::string::npos) << c.name << ": " << failures[0];
        // The run stopped before any frame.
        EXPECT_EQ(err.find("Closing after"), std::string::npos) << c.name << "\n" << err;
    }
}

}  // namespace
