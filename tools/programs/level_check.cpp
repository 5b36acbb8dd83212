// level_check <folder>: validates and solves every level file (*.json) of a folder, one line each:
//   level_01.json  3x3  tiles 8  solution 4  states 21  ok
// Exit 0 when every level passes; 1 when any fails or the folder holds no level; 2 for a usage error.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelValidator.h"

using namespace tessary::tools;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: level_check <folder>\n";
        return 2;
    }
    std::vector<std::filesystem::path> files;
    try {
        files = LevelFile::ListFolder(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    if (files.empty()) {
        std::cerr << "No level files (*.json) in " << argv[1] << '\n';
        return 1;
    }
    int failures = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        try {
            const LevelGrid grid = LevelFile::Load(file);
            const ValidationReport report = LevelValidator::Validate(grid);
            std::cout << name << "  " << grid.columns << 'x' << grid.rows << "  tiles " << grid.TouchableCount();
            if (report.Ok()) {
                std::cout << "  solution " << report.solution.swipes.size() << "  states "
                          << report.solution.statesVisited << "  ok\n";
            } else {
                ++failures;
                std::cout << "  FAILED\n";
                for (const std::string& error : report.errors) std::cout << "    " << error << '\n';
            }
        } catch (const std::exception& error) {
            ++failures;
            std::cout << name << "  FAILED\n    " << error.what() << '\n';
        }
    }
    std::cout << files.size() << " levels, " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}
