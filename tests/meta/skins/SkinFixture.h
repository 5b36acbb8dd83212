/*
 * Runs a real skin manager against content described as short JSON strings. A test edits the list
 * from StandardContent with Put and Remove, hands it to UseContent, which builds and preloads an
 * asset system, and then calls Start, which makes a storage and a manager and returns the init
 * promise. Quit writes the save and ends the manager, so a second Start reads back what the first
 * one stored. EventLog turns the manager's events into lines of text that can be compared in
 * order.
 */
#pragma once
// The skin manager on a catalog built in memory (skins, collections, owners and the config as
// preloaded data assets), with the real save storage over a preference store in a scratch folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/cache/AssetCache.h"
#include "assets/links/ModuleConfigAssetLink.h"
#include "assets/save/Json.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/views/ViewPool.h"
#include "kernel/promises/Promise.h"
#include "meta/skins/SkinManager.h"
#include "meta/skins/SkinTypes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "tests/kernel/Outcomes.h"
#include "assets/boot/AssetsLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "meta/boot/MetaLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "ui/boot/UiLayer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Preload.h"
#include "tests/support/Catalog.h"

namespace skintest {

using namespace qorvane::core;
using qorvane::shareddata::skins::SkinCollectionLink;
using qorvane::shareddata::skins::SkinLink;
using qorvane::shareddata::skins::SkinOwnerLink;
using qorvane::skinmanager::SkinManager;
using vantor::core::Link;
using vantor::core::PromiseState;

// Compared as a whole with the "$type" of each saved item, so it must equal the name the save
// writes, assembly part included.
inline constexpr const char* kSkinManagerStateType = "Qorvane.SkinManager.SkinManager+SkinManagerState, Qorvane.SkinManager";

struct ContentEntry {
    std::string address;
    platform::AssetKind kind;
    std::string type;
    std::string json;
};

// The path is pasted in without escaping, so it must hold no quotes or backslashes.
// PathObject("Skins/A") gives {"Path": "Skins/A"}.
inline std::string PathObject(const std::string& path) { return R"({"Path": ")" + path + R"("})"; }

// The default supplier is the word null inside a path object, {"Path": "null"}, not a JSON null;
// the tests rely on it meaning that no supplier is set.
inline std::string SkinJson(bool isDefault = false, bool hidden = false, const std::string& customSupplier = "null",
                            const std::string& view = "Views/Skins/Any") {
    return std::string("{") + R"("isDefault": )" + (isDefault ? "true" : "false") + R"(, "hidden": )" +
           (hidden ? "true" : "false") + R"(, "customSupplier": )" + PathObject(customSupplier) + R"(, "view": )" +
           PathObject(view) + "}";
}

inline std::string ListJson(const std::vector<std::string>& paths) {
    std::string text = "[";
    // The separator goes before every element but the first, so an empty list gives "[]" and needs
    // no trimming.
    for (size_t i = 0; i < paths.size(); ++i) text += (i ? ", " : "") + PathObject(paths[i]);
    return text + "]";
}

inline std::string CollectionJson(const std::vector<std::string>& skins, const std::string& supplier) {
    return R"({"skins": )" + ListJson(skins) + R"(, "supplier": )" + PathObject(supplier) + "}";
}

inline std::string OwnerJson(const std::vector<std::string>& collections) {
    return R"({"nameKey": "#owner", "collections": )" + ListJson(collections) + "}";
}

inline std::string ConfigJson(const std::vector<std::string>& owners) { return R"({"owners": )" + ListJson(owners) + "}"; }

// Two owners: the piece (collections Main and Extra, with two default skins A and F) and the trail.
inline std::vector<ContentEntry> StandardContent() {
    using platform::AssetKind;
    const char* skin = "Qorvane.SharedData.Skins.Skin";
    // List order matters: the manager makes its entries in owner and collection order, and of two
    // equipped defaults the first one counts. Eight skins are reachable from the config; Loose
    // exists as an asset but no collection lists it, so it serves as the unregistered case.
    return {
        {"Skins/A", AssetKind::DataAsset, skin, SkinJson(true)},
        {"Skins/B", AssetKind::DataAsset, skin, SkinJson()},
        {"Skins/C", AssetKind::DataAsset, skin, SkinJson(false, true)},
        {"Skins/D", AssetKind::DataAsset, skin, SkinJson(false, false, "Suppliers/Own")},
        {"Skins/E", AssetKind::DataAsset, skin, SkinJson()},
        {"Skins/F", AssetKind::DataAsset, skin, SkinJson(true)},
        {"Skins/T1", AssetKind::DataAsset, skin, SkinJson(true)},
        {"Skins/T2", AssetKind::DataAsset, skin, SkinJson()},
        {"Skins/Loose", AssetKind::DataAsset, skin, SkinJson()},
        {"Collections/Main", AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinCollection",
         CollectionJson({"Skins/A", "Skins/B", "Skins/C", "Skins/D"}, "Suppliers/Coins")},
        {"Collections/Extra", AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinCollection",
         CollectionJson({"Skins/E", "Skins/F"}, "null")},
        {"Collections/Trails", AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinCollection",
         CollectionJson({"Skins/T1", "Skins/T2"}, "Suppliers/Coins")},
        {"Owners/Piece", AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinOwner",
         OwnerJson({"Collections/Main", "Collections/Extra"})},
        {"Owners/Trail", AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinOwner", OwnerJson({"Collections/Trails"})},
        {"Configs/Skins", AssetKind::DataAsset, "Qorvane.SkinManager.SkinManagerConfig",
         ConfigJson({"Owners/Piece", "Owners/Trail"})},
    };
}

// Replaces (or adds) the entry of an address.
inline void Put(std::vector<ContentEntry>& content, ContentEntry entry) {
    // A replaced entry keeps its position in the list, and the search stops at the first match.
    for (auto& e : content)
        if (e.address == entry.address) {
            e = std::move(entry);
            return;
        }
    content.push_back(std::move(entry));
}
// Only the asset goes. Collections that list the address keep naming it, which is how a test gets
// a reference to a deleted skin; an unknown address changes nothing.
inline void Remove(std::vector<ContentEntry>& content, const std::string& address) {
    std::erase_if(content, [&](const ContentEntry& e) { return e.address == address; });
}

class SkinFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterPlatformLayer();
        vantor::core::RegisterKernelLayer();
        vantor::core::RegisterAssetsLayer();
        vantor::core::RegisterUiLayer();
        qorvane::core::RegisterMetaLayer();
    }
    void TearDown() override {
        // The manager is ended while the assets it was started on still exist.
        StopManager();
        DropContent();
    }

    // A new asset system over `content`, with every "Prewarm" asset loaded (here: all data assets).
    void UseContent(const std::vector<ContentEntry>& content) {
        // The old system and everything cached from it go before the new catalog is built, so a
        // test may call this again to play an update of the content. The save is not touched, but
        // a running manager should be ended first with Quit or StopManager.
        DropContent();
        catalog = std::make_shared<platform::AssetCatalog>();
        for (const ContentEntry& e : content) {
            platform::AssetEntry entry;
            entry.address = e.address;
            entry.kind = e.kind;
            entry.type = e.type;
            entry.content = e.json;
            // Other kinds, such as templates, carry no label and are left to be loaded when
            // something asks for them.
            if (e.kind == platform::AssetKind::DataAsset) entry.labels = {"Prewarm"};
            catalog->Add(std::move(entry));
        }
        assets = testsupport::MakeAssetSystem(runtime, catalog);
        ASSERT_TRUE(testsupport::Preloaded(runtime));
    }
    void DropContent() {
        // Pools and cache are emptied through static calls, so they do not go away with the
        // fixture and have to be cleared while the asset system is still there. With no system
        // yet, as on the first UseContent, the reset does nothing.
        vantor::core::ViewPool::DisposeAllPools();
        vantor::core::AssetCache::Dispose();
        assets.reset();
    }

    // A storage that reads the store and a manager made on it (as at every start of the app);
    // `beforeInit` runs between the two, so that listeners can watch the init.
    vantor::core::IPromisePtr<> Start(const std::string& config = "Configs/Skins",
                                      std::function<void(SkinManager&)> beforeInit = nullptr) {
        // This replaces the storage before the manager, so a manager from an earlier Start must
        // already have been stopped.
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        storage->Init();
        manager = std::make_shared<SkinManager>(Link::Create<vantor::core::ModuleConfigAssetLink>(config));
        // The storage is passed as a raw pointer and stays owned by the fixture, so it has to
        // outlive the manager's use of it.
        manager->SetStorage(storage.get());
        if (beforeInit) beforeInit(*manager);
        return manager->Init();
    }
    // Writes the save and ends the manager, as a quit does.
    void Quit() {
        // The write has to come first, because StopManager destroys the storage.
        storage->WriteSaveToDisk();
        StopManager();
    }
    void StopManager() {
        // Unload comes while the storage still exists, and the storage goes last. A second call,
        // as from TearDown after Quit, finds null pointers and does nothing.
        if (manager) manager->Unload();
        manager.reset();
        storage.reset();
    }

    // The stored record of the skin manager, as JSON (null when there is none).
    nlohmann::ordered_json SavedState() const {
        auto container = nlohmann::ordered_json::parse(
            vantor::core::Json::Decompress(platform::prefs::Prefs::GetString("default_save")));
        // Items without an "item" are skipped, and one without a "$type" compares as empty text
        // and never matches. The first match is returned.
        for (const auto& item : container["items"])
            if (item.contains("item") && item["item"].value("$type", "") == kSkinManagerStateType) return item["item"];
        return nullptr;
    }

    // S, O and C add the folder part of the address, so S("A") links to "Skins/A"; content added
    // by a test must use the same folders to be reachable through them.
    static std::shared_ptr<SkinLink> S(const std::string& name) { return Link::Create<SkinLink>("Skins/" + name); }
    static std::shared_ptr<SkinOwnerLink> O(const std::string& name) { return Link::Create<SkinOwnerLink>("Owners/" + name); }
    static std::shared_ptr<SkinCollectionLink> C(const std::string& name) {
        return Link::Create<SkinCollectionLink>("Collections/" + name);
    }
    // A null link becomes readable text, so a failed comparison prints it instead of crashing.
    static std::string PathOf(const std::shared_ptr<SkinLink>& link) { return link ? link->GetPath() : "<nothing>"; }

    size_t Errors(std::string_view text) { return outcomes::CountLogged(log.Sink(), platform::LogLevel::Error, text); }
    std::vector<std::string> AllErrors() const {
        return const_cast<platform::ScopedLogCapture&>(log).Sink().Messages(platform::LogLevel::Error);
    }

    // Members are destroyed in reverse order: the log comes first here so that it still captures
    // while the others go.
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    std::shared_ptr<platform::AssetCatalog> catalog;
    std::unique_ptr<platform::AssetSystem> assets;
    testsupport::TempPrefs tempPrefs{"skin-test"};
    // Refers into tempPrefs, so it must be declared after it.
    const std::filesystem::path& folder = tempPrefs.folder();
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    std::shared_ptr<SkinManager> manager;
};

// Records the manager's events as text, with the state a listener sees.
struct EventLog {
    std::vector<std::string> lines;
    // The handlers capture this log and are not unsubscribed here, so it must stay in place for as
    // long as the manager raises events.
    void Watch(SkinManager& manager) {
        SkinManager* m = &manager;
        manager.OnRandomSkinUnlocked().Subscribe([this](const SkinLinkPtr& skin) { lines.push_back("random " + skin->GetPath()); });
        manager.OnSkinUnlocked().Subscribe([this, m](const SkinLinkPtr& skin, const SkinOwnerLinkPtr& owner) {
            // Read inside the handler to show the state at that moment: "p1 e0 h0" proves that the
            // unlock is announced before the skin is equipped.
            auto [purchased, equipped, hidden] = m->GetSkinInfo(skin);
            lines.push_back("unlocked " + skin->GetPath() + " " + owner->GetPath() + " p" + std::to_string(purchased) + " e" +
                            std::to_string(equipped) + " h" + std::to_string(hidden));
        });
        manager.OnSkinEquipped().Subscribe([this](const SkinLinkPtr& skin, const SkinOwnerLinkPtr& owner) {
            lines.push_back("equipped " + skin->GetPath() + " " + owner->GetPath());
        });
    }
};

using outcomes::FailureKind;
using outcomes::FailureText;
using outcomes::ResultOf;

}  // namespace skintest
