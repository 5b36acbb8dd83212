#pragma once
// The content catalog: every asset the app can load, by address.
//
// File format (content/catalog.json, UTF-8 JSON):
//
//     {
//       "firstScene": "Scenes/Demo",               optional: the scene the app boots into
//       "labels":  ["Module", "Prewarm"],          optional: labels known even when no asset has them
//       "include": ["levels/catalog.json"],        optional: more catalog files, relative to the
//                                                  content folder, read after this one
//       "assets": [
//         { "address": "Scenes/Demo",  "kind": "scene",    "file": "scenes/demo.json" },
//         { "address": "Configs/Boot", "kind": "data",     "file": "configs/boot.json",
//           "type": "Tessary.Configs.BootConfig", "labels": ["Prewarm"] },
//         { "address": "Views/Coin",   "kind": "template", "file": "views/coin.json", "labels": ["Module"] }
//       ]
//     }
//
// kind: "data" (a data asset: a JSON object read into a new object of the registered type named by
// "type", or by the file's own "$type" member when the entry names none), "template" (an object
// template), "scene", "texture", "audio", "text". Files are relative to the content folder; an
// absolute path or one that leaves the folder ("..") is refused, and so is a file (catalog or asset)
// whose real path lies outside the folder (a symbolic link leading out of it) when it is read. Addresses are unique. The order of
// the entries (included files after the including one) is the order of label results.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Dom.h"

namespace platform {

enum class AssetKind { DataAsset = 0, Template = 1, Scene = 2, Texture = 3, AudioClip = 4, Text = 5 };

// "data", "template", "scene", "texture", "audio", "text".
std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view text);

struct AssetEntry {
    std::string address;
    AssetKind kind = AssetKind::DataAsset;
    // The registered type of a data asset ("" : the file's "$type" decides).
    std::string type;
    // Relative to the content folder.
    std::string file;
    std::vector<std::string> labels;
    // Content held in memory instead of a file (catalogs built in code, tests).
    std::optional<std::string> content;
    // A template or data document made in code when the asset is made, instead of text: no text is
    // held or parsed (the level templates, made from their level files when a level loads).
    std::function<json::Dom()> document;

    bool HasLabel(std::string_view label) const;
    // Whether the asset comes from memory (content or a document maker) rather than its file.
    bool InMemory() const { return content.has_value() || static_cast<bool>(document); }
};

class AssetCatalog {
public:
    AssetCatalog() = default;
    explicit AssetCatalog(std::string contentFolder) : contentFolder_(std::move(contentFolder)) {}

    // Reads `<contentFolder>/<catalogFile>` and its includes. Throws NotFoundException for a missing
    // file and InvalidOperationException (naming the file and the entry) for a malformed one.
    static std::shared_ptr<AssetCatalog> Load(const std::string& contentFolder,
                                              const std::string& catalogFile = "catalog.json");

    // Adds the entries of one catalog document (`origin` names it in messages); gives its "include"
    // list.
    std::vector<std::string> AddDocument(std::string_view text, const std::string& origin);
    // Adds one entry; a used address, an empty address or an unsafe file path throws
    // InvalidOperationException.
    void Add(AssetEntry entry);
    // Declares a label (known to Locate even with no asset).
    void DeclareLabel(const std::string& label);

    const std::string& contentFolder() const { return contentFolder_; }
    // The first "firstScene" read ("" when no catalog file names one).
    const std::string& firstScene() const { return firstScene_; }
    void SetFirstScene(std::string address) { firstScene_ = std::move(address); }
    const std::vector<AssetEntry>& entries() const { return entries_; }
    const AssetEntry* Find(std::string_view address) const;
    bool IsLabel(std::string_view label) const;
    // Every entry carrying the label, in catalog order.
    std::vector<const AssetEntry*> WithLabel(std::string_view label) const;
    // The file of an entry, joined to the content folder.
    std::string PathOf(const AssetEntry& entry) const;

private:
    void ReadFile(const std::string& relative, int depth);

    std::string contentFolder_;
    std::vector<AssetEntry> entries_;
    std::map<std::string, size_t, std::less<>> byAddress_;
    std::vector<std::string> declaredLabels_;
    std::string firstScene_;
};

}  // namespace platform
