// level_solver <level file>: prints a shortest swipe list ("right up left down ...") for a level.
// Exit 0 when solved; 1 with a message for an invalid or unsolvable level; 2 for a usage error.
#include <exception>
#include <iostream>

#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelValidator.h"

using namespace tessary::tools;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: level_solver <level file>\n";
        return 2;
    }
    try {
        const LevelGrid grid = LevelFile::Load(argv[1]);
        const ValidationReport report = LevelValidator::Validate(grid);
        if (!report.Ok()) {
            for (const std::string& error : report.errors) std::cerr << argv[1] << ": " << error << '\n';
            return 1;
        }
        std::cout << SwipeListText(report.solution.swipes) << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
