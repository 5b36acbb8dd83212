// The types the app's start-up registers, in their order, with what each declares (bases, own fields,
// marks, a factory). The order decides "the first registered type implementing X" and the fields
// decide the saved formats, so the list is checked in (data/startup_types.txt) and compared line by
// line. A type that is added on purpose gets its line where it is registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;
using platform::reflect::TypeInfo;
using platform::reflect::TypeRegistry;

std::string Describe(const TypeRegistry& registry, const TypeInfo& type) {
    std::ostringstream line;
    line << type.FullName() << " [" << type.ModuleName() << "]";
    for (const auto& base : type.DeclaredBases()) {
        const TypeInfo* info = registry.Find(base.type);
        line << (base.isInterface ? " interface " : " base ") << (info ? info->FullName() : "?");
    }
    for (const auto& field : type.OwnFields()) line << " field " << field.name;
    for (const auto& mark : type.OwnMarks()) line << " mark " << mark.first;
    if (type.CanCreate()) line << " factory";
    return line.str();
}

std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(StartupTypes, TheStartUpRegistersTheCheckedInListInItsOrder) {
    TypeRegistry& registry = TypeRegistry::Default();
    registry.Clear();
    const fs::path dataDir = fs::temp_directory_path() / ("tessary-startup-types-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);

    tessary::app::AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = dataDir.string();
    std::vector<std::string> registered;
    tessary::app::AppHooks inner;
    inner.beforeBoot = [&](platform::Runtime&, const tessary::app::AppOptions&) {
        for (const TypeInfo* type : registry.Types()) registered.push_back(Describe(registry, *type));
    };
    {
        tessary::app::AppStartup startup;
        EXPECT_EQ(tessary::app::RunApp(options, startup.Wrap(inner)), 0);
    }
    fs::remove_all(dataDir);

    const fs::path expectedFile = fs::path(TESSARY_SOURCE_DIR) / "tests/app/data/startup_types.txt";
    if (const char* out = std::getenv("TESSARY_WRITE_STARTUP_TYPES")) {
        std::ofstream file(out);
        for (const std::string& line : registered) file << line << '\n';
    }
    const std::vector<std::string> expected = ReadLines(expectedFile);
    ASSERT_FALSE(expected.empty()) << expectedFile;
    for (size_t i = 0; i < std::max(expected.size(), registered.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(nothing)";
        const std::string got = i < registered.size() ? registered[i] : "(nothing)";
        ASSERT_EQ(got, want) << "first difference at type " << i;
    }
}
