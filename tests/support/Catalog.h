#pragma once
// Asset set-up that tests of every layer share: the shipped content of the source tree, catalog
// entries made in code, and an asset system over a catalog. Header only; include it as
// "tests/support/Catalog.h" (the preload of the asset cache is in Preload.h).
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/json/JsonText.h"
#include "platform/runtime/Runtime.h"

namespace testsupport {

// The game's shipped content: content/ in the source tree.
inline std::filesystem::path ContentFolder() { return std::filesystem::path(TESSARY_SOURCE_DIR) / "content"; }

// The shipped catalog (content/catalog.json, or another catalog file of content/, with what it includes).
inline std::shared_ptr<platform::AssetCatalog> ShippedCatalog(const std::string& catalogFile = "catalog.json") {
    return platform::AssetCatalog::Load(ContentFolder().string(), catalogFile);
}

// The JSON document at `relative` below content/; nothing when it is missing or no JSON.
inline std::optional<platform::json::Dom> ReadContentJson(const std::string& relative) {
    std::ifstream in(ContentFolder() / relative);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return platform::json::JsonText::Parse(text.str());
}

// Adds an entry made in code (its content inline) to `catalog`.
inline void AddEntry(platform::AssetCatalog& catalog, std::string address, platform::AssetKind kind,
                     std::string content, std::vector<std::string> labels = {}, std::string type = "") {
    platform::AssetEntry e;
    e.address = std::move(address);
    e.kind = kind;
    e.content = std::move(content);
    e.labels = std::move(labels);
    e.type = std::move(type);
    catalog.Add(std::move(e));
}

// An asset system on `runtime` over `catalog`, making objects from `registry` (the default one when
// null) and reading files from `contentFolder` ("" for content/ of the source tree).
inline std::unique_ptr<platform::AssetSystem> MakeAssetSystem(platform::Runtime& runtime,
                                                              std::shared_ptr<platform::AssetCatalog> catalog,
                                                              const platform::reflect::TypeRegistry* registry = nullptr,
                                                              std::string contentFolder = "") {
    platform::AssetSystemSettings settings;
    settings.catalog = std::move(catalog);
    settings.registry = registry;
    settings.contentFolder = std::move(contentFolder);
    return std::make_unique<platform::AssetSystem>(runtime, settings);
}

}  // namespace testsupport
