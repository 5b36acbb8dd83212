// Which types exist is said in one place: the app's start-up calls one entry per layer, in layer
// order, and no layer's sources call another layer's type registration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The order matters: the start-up test expects the entries in exactly this sequence. Each name is
// also a folder under the source root and, with its first letter raised, part of the entry's name.
const std::vector<std::string> kLayers = {"platform", "kernel", "assets", "ui", "economy", "meta", "services", "game"};

// A file that can't be opened gives an empty text, not an error, so callers must check that they
// found what they need.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The directory walk has no fixed order, so callers may not rely on the order of the files.
std::vector<fs::path> SourcesOf(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TESSARY_SOURCE_DIR) / folder))
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") files.push_back(entry.path());
    return files;
}

// A type registration function: Register<something>Types, Register<Layer>Layer, RegisterSaveFormat.
const std::regex kDefinition(R"(\bvoid\s+(Register\w*(?:Types|Layer|Format))\s*\()");
// This also matches a declaration, as it doesn't look for void. The suffix must stand right before
// the parenthesis: RegisterUiTypes( matches, RegisterLayers( does not.
const std::regex kCall(R"(\b(Register\w*(?:Types|Layer|Format))\s*\()");

struct Call {
    std::string function;
    std::string file;
};

// The registration calls in a text, without the declarations and definitions of such functions.
std::vector<std::string> CallsIn(const std::string& text) {
    std::vector<std::string> calls;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Declaring lines must go before kCall runs, or each function would count as calling
        // itself.
        if (line.find("Register") == std::string::npos || std::regex_search(line, kDefinition)) continue;
        // A name mentioned only in a trailing comment is no call.
        const size_t comment = line.find("//");
        if (comment != std::string::npos) line.resize(comment);
        for (std::sregex_iterator it(line.begin(), line.end(), kCall), end; it != end; ++it) calls.push_back((*it)[1]);
    }
    return calls;
}

}  // namespace

TEST(LayerRegistration, NoLayerCallsAnotherLayersTypeRegistration) {
    // A set, because a header and its source file both name the function.
    std::map<std::string, std::set<std::string>> definedIn;  // function -> layers declaring it
    std::map<std::string, std::vector<Call>> calls;          // layer -> its calls
    // All layers are read before any call is judged, since a call may name a function of a layer
    // further down the list.
    for (const std::string& layer : kLayers)
        for (const fs::path& file : SourcesOf(layer)) {
            const std::string text = Slurp(file);
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                if (std::smatch found;
                    line.find("void Register") != std::string::npos && std::regex_search(line, found, kDefinition))
                    definedIn[found[1]].insert(layer);
            for (const std::string& function : CallsIn(text))
                calls[layer].push_back({function, fs::relative(file, TESSARY_SOURCE_DIR).string()});
        }
    // Without these two checks, a scan that found nothing would pass.
    ASSERT_TRUE(definedIn.count("RegisterUiTypes"));  // the scan sees the sources
    ASSERT_FALSE(calls["game"].empty());
    for (const auto& [layer, found] : calls)
        for (const Call& call : found) {
            auto owners = definedIn.find(call.function);
            // This has to stop the test, because the next check dereferences owners.
            ASSERT_NE(owners, definedIn.end()) << call.function << " in " << call.file << " is declared by no layer";
            EXPECT_TRUE(owners->second.count(layer))
                << call.file << " (" << layer << ") calls " << call.function << " of " << *owners->second.begin();
        }
}

TEST(LayerRegistration, TheAppsStartUpListsOneEntryPerLayerInLayerOrder) {
    const std::string text = Slurp(fs::path(TESSARY_SOURCE_DIR) / "app/lib/AppStartup.cpp");
    const size_t begin = text.find("void RegisterLayers(");
    ASSERT_NE(begin, std::string::npos);
    // The body runs to the first closing brace at the start of a line. If there is none, substr
    // takes the rest of the file.
    const std::string body = text.substr(begin, text.find("\n}\n", begin) - begin);
    std::vector<std::string> listed = CallsIn(body);
    std::vector<std::string> expected;
    for (const std::string& layer : kLayers) {
        // For example, "kernel" becomes "Kernel" and the expected entry is RegisterKernelLayer.
        std::string name = layer == "ui" ? "Ui" : std::string(1, char(std::toupper(layer[0]))) + layer.substr(1);
        expected.push_back("Register" + name + "Layer");
    }
    // Comparing whole lists makes a missing, repeated or swapped entry fail.
    EXPECT_EQ(listed, expected);

    // The app names only layer entries, nothing below them.
    for (const fs::path& file : SourcesOf("app"))
        for (const std::string& function : CallsIn(Slurp(file)))
            EXPECT_TRUE(function.size() > 5 && function.compare(function.size() - 5, 5, "Layer") == 0)
                << fs::relative(file, TESSARY_SOURCE_DIR).string() << " calls " << function;
}
