/*
 * Turns JSON catalog documents into an in-memory list of asset entries that can be found by
 * address or by label. Load starts a recursive read: a file's path is checked, its text parsed and
 * its entries added, and then its includes are read the same way. Entries sit in one vector in
 * reading order, and a map from address to vector index serves the lookups. Malformed input
 * throws, with the document and entry named in the message.
 */
#include "platform/assets/AssetCatalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/ContainedPath.h"
#include "platform/base/Errors.h"
#include "platform/json/QuickDomReader.h"

namespace platform {

namespace {

constexpr std::pair<AssetKind, std::string_view> kKindNames[] = {
    {AssetKind::DataAsset, "data"}, {AssetKind::Template, "template"}, {AssetKind::Scene, "scene"},
    {AssetKind::Texture, "texture"}, {AssetKind::AudioClip, "audio"},  {AssetKind::Text, "text"},
};

// A relative path that stays inside the content folder.
bool IsSafeRelative(const std::string& file) {
    // The test looks only at the text of the path, so "a/../b" is refused although it stays
    // inside. Links are left to the real-path check made when a file is read.
    if (file.empty()) return false;
    std::filesystem::path p(file);
    // The two root tests catch Windows forms that is_absolute lets through, such as "C:x" and
    // "\x".
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Null counts as absent. An empty string passes even when the member is required; Add then rejects
// an empty address or file.
std::string StringMember(const json::Dom& entry, const char* key, const std::string& where, bool required) {
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) {
        if (required) throw InvalidOperationException(where + ": member \"" + key + "\" is missing");
        return {};
    }
    if (!it->is_string()) throw InvalidOperationException(where + ": member \"" + key + "\" must be a string");
    return it->get<std::string>();
}

std::vector<std::string> StringList(const json::Dom& owner, const char* key, const std::string& where) {
    std::vector<std::string> out;
    auto it = owner.find(key);
    if (it == owner.end() || it->is_null()) return out;
    if (!it->is_array()) throw InvalidOperationException(where + ": member \"" + key + "\" must be a list of strings");
    // One element that is not a string fails the whole list.
    for (const auto& v : *it) {
        if (!v.is_string()) throw InvalidOperationException(where + ": member \"" + key + "\" must be a list of strings");
        out.push_back(v.get<std::string>());
    }
    return out;
}

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (auto& [k, n] : kKindNames)
        if (k == kind) return n;
    return "unknown";
}

std::optional<AssetKind> ParseAssetKind(std::string_view text) {
    for (auto& [k, n] : kKindNames)
        if (n == text) return k;
    return std::nullopt;
}

bool AssetEntry::HasLabel(std::string_view label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

std::shared_ptr<AssetCatalog> AssetCatalog::Load(const std::string& contentFolder, const std::string& catalogFile) {
    auto catalog = std::make_shared<AssetCatalog>(contentFolder);
    catalog->ReadFile(catalogFile, 0);
    return catalog;
}

// The first file has depth 0, so 17 levels are accepted and the next throws. A cycle of includes
// ends here too, unless a repeated address throws first.
void AssetCatalog::ReadFile(const std::string& relative, int depth) {
    if (depth > 16) throw InvalidOperationException("Catalog includes nest too deeply at '" + relative + "'");
    if (!IsSafeRelative(relative))
        throw InvalidOperationException("Catalog file '" + relative + "' must be a path inside the content folder");
    std::string path = (std::filesystem::path(contentFolder_) / relative).string();
    if (!RealPathLiesInside(contentFolder_, path))
        throw InvalidOperationException("Catalog file '" + path + "' is refused: its real path lies outside the content folder");
    std::string text;
    if (!ReadWholeFile(path, text)) throw NotFoundException("Content catalog '" + path + "' cannot be read");
    // Depth first: if the root includes A and B, and A includes C, the entries come in the order
    // root, A, C, B.
    for (const std::string& include : AddDocument(text, relative)) ReadFile(include, depth + 1);
}

std::vector<std::string> AssetCatalog::AddDocument(std::string_view text, const std::string& origin) {
    std::string error;
    std::optional<json::Dom> read = json::ReadDomQuickly(text, &error);
    if (!read) throw InvalidOperationException("Content catalog '" + origin + "' is not readable JSON: " + error);
    const json::Dom& doc = *read;
    if (!doc.is_object()) throw InvalidOperationException("Content catalog '" + origin + "' is not a JSON object");
    // The includes are only handed back, so a document added directly from memory does not pull in
    // other files by itself.
    std::vector<std::string> includes = StringList(doc, "include", origin);
    for (const std::string& label : StringList(doc, "labels", origin)) DeclareLabel(label);
    // The first non-empty value wins. An including file is handled before its includes, so its
    // scene stands over theirs.
    if (std::string first = StringMember(doc, "firstScene", "Content catalog '" + origin + "'", false);
        !first.empty() && firstScene_.empty())
        firstScene_ = std::move(first);
    auto assets = doc.find("assets");
    if (assets == doc.end() || assets->is_null()) return includes;
    if (!assets->is_array()) throw InvalidOperationException("Content catalog '" + origin + "': \"assets\" must be a list");
    size_t index = 0;
    for (const json::Dom& item : *assets) {
        // The number counts from 0; the address joins the message as soon as it is known.
        std::string where = "Content catalog '" + origin + "', asset " + std::to_string(index++);
        if (!item.is_object()) throw InvalidOperationException(where + " is not an object");
        AssetEntry entry;
        entry.address = StringMember(item, "address", where, true);
        where += " ('" + entry.address + "')";
        std::string kind = StringMember(item, "kind", where, true);
        auto parsed = ParseAssetKind(kind);
        if (!parsed) throw InvalidOperationException(where + ": unknown kind \"" + kind + "\"");
        entry.kind = *parsed;
        entry.type = StringMember(item, "type", where, false);
        entry.file = StringMember(item, "file", where, true);
        entry.labels = StringList(item, "labels", where);
        // Add does not know the document, so its error is thrown again with the position in front.
        try {
            Add(std::move(entry));
        } catch (const Exception& e) {
            throw InvalidOperationException(where + ": " + e.what());
        }
    }
    return includes;
}

// The checks come before either container changes, so a rejected entry leaves the catalog as it
// was.
void AssetCatalog::Add(AssetEntry entry) {
    if (entry.address.empty()) throw InvalidOperationException("An asset needs an address");
    if (byAddress_.count(entry.address))
        throw InvalidOperationException("The address '" + entry.address + "' is used twice");
    if (!entry.InMemory() && !IsSafeRelative(entry.file))
        throw InvalidOperationException("The file '" + entry.file + "' of '" + entry.address +
                                        "' must be a relative path inside the content folder");
    // The size before the push is the slot the entry will take. An index stays right when the
    // vector grows, where a pointer would not.
    byAddress_.emplace(entry.address, entries_.size());
    entries_.push_back(std::move(entry));
}

void AssetCatalog::DeclareLabel(const std::string& label) {
    if (std::find(declaredLabels_.begin(), declaredLabels_.end(), label) == declaredLabels_.end())
        declaredLabels_.push_back(label);
}

// The result points into the entry vector, so a later Add can invalidate it. The same holds for
// WithLabel.
const AssetEntry* AssetCatalog::Find(std::string_view address) const {
    auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : &entries_[it->second];
}

// A declared label counts even when no entry carries it, which lets LoadAssets tell an empty label
// from an unknown one.
bool AssetCatalog::IsLabel(std::string_view label) const {
    if (std::find(declaredLabels_.begin(), declaredLabels_.end(), label) != declaredLabels_.end()) return true;
    return std::any_of(entries_.begin(), entries_.end(), [&](const AssetEntry& e) { return e.HasLabel(label); });
}

std::vector<const AssetEntry*> AssetCatalog::WithLabel(std::string_view label) const {
    std::vector<const AssetEntry*> out;
    for (const AssetEntry& e : entries_)
        if (e.HasLabel(label)) out.push_back(&e);
    return out;
}

std::string AssetCatalog::PathOf(const AssetEntry& entry) const {
    return (std::filesystem::path(contentFolder_) / entry.file).string();
}

}  // namespace platform
