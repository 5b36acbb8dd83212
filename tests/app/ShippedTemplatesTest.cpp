// Checks over every shipped content file that no loader would refuse but that draw wrongly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The image wrapper is itself an image: a plain image beside it on one object is drawn as well, as a
// second picture in the image's colour that nothing tints or fills.
void FindDoubledImages(const nlohmann::json& node, const std::string& file, std::vector<std::string>& found) {
    if (node.is_object()) {
        if (auto components = node.find("components"); components != node.end() && components->is_array()) {
            bool image = false, wrapper = false;
            for (const auto& component : *components) {
                if (!component.is_object()) continue;
                const std::string type = component.value("type", "");
                image = image || type == "Platform.Image";
                wrapper = wrapper || type == "Qorvane.Utils.UI.ImageWrapper";
            }
            if (image && wrapper) found.push_back(file + ": " + node.value("id", node.value("name", "?")));
        }
        for (const auto& [key, value] : node.items()) FindDoubledImages(value, file, found);
    } else if (node.is_array()) {
        for (const auto& value : node) FindDoubledImages(value, file, found);
    }
}

TEST(ShippedTemplates, NoObjectCarriesAPlainImageBesideAnImageWrapper) {
    std::vector<std::string> found;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TESSARY_SOURCE_DIR) / "content")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json document = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        if (document.is_discarded()) continue;  // damaged files have their own tests
        ++files;
        FindDoubledImages(document, entry.path().lexically_relative(TESSARY_SOURCE_DIR).string(), found);
    }
    EXPECT_GT(files, 10u);
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
