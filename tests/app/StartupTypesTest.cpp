// The types the app's start-up registers, with what each declares (bases, own fields, marks, a
// factory), against the checked-in list (data/startup_types.txt, one line per type in registration
// order). The fields decide the saved formats: every line must come back unchanged. The order
// decides which module the App makes for a service ("the first registered type implementing X"):
// for every module type, the types implementing it must come in the listed order. Types of
// different layers that no module lookup compares may change places (each layer registers its own
// types, in layer order). A type that is added on purpose gets its line where it is registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TempFolder.h"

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

// A line's type name and the names of its declared bases and interfaces.
struct Line {
    std::string name;
    std::vector<std::string> bases;
};

Line Parse(const std::string& text) {
    std::istringstream in(text);
    Line line;
    in >> line.name;
    for (std::string word; in >> word;)
        if (word == "base" || word == "interface") {
            std::string base;
            in >> base;
            line.bases.push_back(base);
        }
    return line;
}

// For every type that a registered type implements (directly or not), the implementing types in
// list order.
std::map<std::string, std::vector<std::string>> Implementations(const std::vector<std::string>& lines) {
    std::map<std::string, std::vector<std::string>> bases;
    std::vector<std::string> order;
    for (const std::string& text : lines) {
        Line line = Parse(text);
        bases[line.name] = line.bases;
        order.push_back(line.name);
    }
    std::map<std::string, std::vector<std::string>> implementations;
    for (const std::string& type : order) {
        std::set<std::string> seen;
        std::vector<std::string> pending = bases[type];
        while (!pending.empty()) {
            std::string base = pending.back();
            pending.pop_back();
            if (!seen.insert(base).second) continue;
            implementations[base].push_back(type);
            for (const std::string& next : bases[base]) pending.push_back(next);
        }
    }
    return implementations;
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
    const testsupport::TempFolder scratch("tessary-startup-types");

    tessary::app::AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = (scratch / "data").string();
    std::vector<std::string> registered;
    tessary::app::AppHooks inner;
    inner.beforeBoot = [&](platform::Runtime&, const tessary::app::AppOptions&) {
        for (const TypeInfo* type : registry.Types()) registered.push_back(Describe(registry, *type));
    };
    {
        tessary::app::AppStartup startup;
        EXPECT_EQ(tessary::app::RunApp(options, startup.Wrap(inner)), 0);
    }

    const fs::path expectedFile = fs::path(TESSARY_SOURCE_DIR) / "tests/app/data/startup_types.txt";
    if (const char* out = std::getenv("TESSARY_WRITE_STARTUP_TYPES")) {
        std::ofstream file(out);
        for (const std::string& line : registered) file << line << '\n';
    }
    const std::vector<std::string> expected = ReadLines(expectedFile);
    ASSERT_FALSE(expected.empty()) << expectedFile;

    // Every type, as it was declared.
    std::multiset<std::string> wanted(expected.begin(), expected.end());
    std::multiset<std::string> got(registered.begin(), registered.end());
    std::vector<std::string> missing, extra;
    std::set_difference(wanted.begin(), wanted.end(), got.begin(), got.end(), std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
    for (const std::string& line : missing) ADD_FAILURE() << "not registered as listed: " << line;
    for (const std::string& line : extra) ADD_FAILURE() << "registered, not listed: " << line;

    // The module lookups: each service's implementations in the same order. The module root
    // itself is no service (nothing asks for "the first module").
    const std::string moduleRoot = "Vantor.Core.IModule";
    const auto before = Implementations(expected);
    const auto after = Implementations(registered);
    ASSERT_TRUE(before.count(moduleRoot));
    std::set<std::string> modules(before.at(moduleRoot).begin(), before.at(moduleRoot).end());
    for (const std::string& service : modules) {
        auto a = before.find(service), b = after.find(service);
        const std::vector<std::string> none;
        EXPECT_EQ(b == after.end() ? none : b->second, a == before.end() ? none : a->second)
            << "the implementations of " << service;
    }
}
