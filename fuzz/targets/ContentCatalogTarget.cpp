// One document of the content catalog. What a catalog read is written back as a catalog document
// of the same form and read into a new catalog: the same entries in the same order, the same first
// scene, the same labels known.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/base/Errors.h"
#include "platform/json/Dom.h"
#include "platform/json/JsonText.h"

namespace tessary::fuzz {

namespace {

using platform::AssetCatalog;
using platform::AssetEntry;
using platform::json::Dom;

// Writes only what the catalog reports about itself, leaving out an empty first scene, type or
// label list. The candidate labels come from the caller because the catalog is only asked whether
// it knows a given one; their order and repeats are kept, so the same list gives comparable texts.
std::string WriteCatalog(const AssetCatalog& catalog, const std::vector<std::string>& labels) {
    Dom document = Dom::object();
    if (!catalog.firstScene().empty()) document["firstScene"] = catalog.firstScene();
    Dom declared = Dom::array();
    for (const std::string& label : labels)
        if (catalog.IsLabel(label)) declared.push_back(label);
    document["labels"] = std::move(declared);
    Dom assets = Dom::array();
    for (const AssetEntry& entry : catalog.entries()) {
        Dom item = Dom::object();
        item["address"] = entry.address;
        item["kind"] = std::string(platform::AssetKindName(entry.kind));
        if (!entry.type.empty()) item["type"] = entry.type;
        item["file"] = entry.file;
        if (!entry.labels.empty()) item["labels"] = entry.labels;
        assets.push_back(std::move(item));
    }
    document["assets"] = std::move(assets);
    return platform::json::JsonText::Dump(document);
}

// Compares the fields that WriteCatalog writes, so a difference means the round trip lost or
// altered something.
bool SameEntry(const AssetEntry& a, const AssetEntry& b) {
    return a.address == b.address && a.kind == b.kind && a.type == b.type && a.file == b.file && a.labels == b.labels;
}

// Every text the document might declare as a label: its "labels" list and the entries' labels.
std::vector<std::string> CandidateLabels(std::string_view text, const AssetCatalog& catalog) {
    std::vector<std::string> out;
    // The raw text is parsed a second time to reach labels that are declared but used by no entry.
    // A missing list or a non-string item is passed over, leaving the entries' own labels.
    std::optional<Dom> document = platform::json::JsonText::Parse(text);
    if (document && document->is_object()) {
        auto labels = document->find("labels");
        if (labels != document->end() && labels->is_array())
            for (const Dom& label : *labels)
                if (label.is_string()) out.push_back(label.get<std::string>());
    }
    for (const AssetEntry& entry : catalog.entries()) out.insert(out.end(), entry.labels.begin(), entry.labels.end());
    return out;
}

}  // namespace

void ContentCatalog(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    AssetCatalog catalog("content");
    try {
        catalog.AddDocument(text, "catalog.json");
    } catch (const platform::Exception&) {
        return;  // a malformed catalog is refused with a message naming the file and the entry
    }
    // Gathered once from the input and used for both writes and the label check, so that the two
    // catalogs answer the same questions.
    const std::vector<std::string> labels = CandidateLabels(text, catalog);
    const std::string written = WriteCatalog(catalog, labels);

    AssetCatalog reread("content");
    try {
        reread.AddDocument(written, "written.json");
    } catch (const platform::Exception& e) {
        // Mismatch does not return, so the comparisons below run only on a catalog that was read
        // in full.
        Mismatch("content_catalog", std::string("the written catalog is refused: ") + e.what() + "\n" + written);
    }
    if (reread.firstScene() != catalog.firstScene()) Mismatch("content_catalog", "the first scene changed");
    // The sizes must agree before the loop, which indexes both lists with the same i.
    if (reread.entries().size() != catalog.entries().size())
        Mismatch("content_catalog", "the entry count changed; written as\n" + written);
    for (size_t i = 0; i < catalog.entries().size(); ++i) {
        if (!SameEntry(catalog.entries()[i], reread.entries()[i]))
            Mismatch("content_catalog", "entry " + std::to_string(i) + " changed; written as\n" + written);
        // Compares pointers, not contents: the lookup must lead to this very element. If two
        // entries shared an address, Find could return only one of them and the other index would
        // be reported.
        if (reread.Find(catalog.entries()[i].address) != &reread.entries()[i])
            Mismatch("content_catalog", "entry " + std::to_string(i) + " is not found by its address");
    }
    // Works in both directions: a candidate the first catalog does not know must stay unknown to
    // the second as well.
    for (const std::string& label : labels)
        if (reread.IsLabel(label) != catalog.IsLabel(label))
            Mismatch("content_catalog", "the label \"" + label + "\" is known to one catalog only");
    // Writing the second catalog must reproduce the text exactly, which makes the written form a
    // fixed point.
    if (WriteCatalog(reread, labels) != written) Mismatch("content_catalog", "the catalog is written differently");
}

}  // namespace tessary::fuzz
