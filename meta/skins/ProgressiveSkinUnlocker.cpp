/*
 * Fills a bar step by step and offers the skins of one collection in order, one per full bar.
 * GetInitPromise loads the config, binds the saved state and builds the queue, and has to run
 * before the other methods, which use config and state unchecked. GetSkin pays for and obtains the
 * current skin, while MarkNewSkinAsSeen alone empties the bar and advances the queue, so a
 * declined skin is passed over too.
 */
#include "meta/skins/ProgressiveSkinUnlocker.h"

#include <algorithm>

#include "kernel/app/IApp.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "meta/skins/Skin.h"
#include "meta/skins/SkinCollection.h"
#include "meta/skins/SkinLinks.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::skinmanager {

using core::SkinLinkPtr;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

ProgressiveSkinUnlocker::~ProgressiveSkinUnlocker() { Unload(); }

vantor::core::ISaveStorage* ProgressiveSkinUnlocker::Storage() const {
    if (storage_) return storage_;
    return app ? app->Storage<vantor::core::ISaveStorage>() : nullptr;
}

std::shared_ptr<core::ISkinManager> ProgressiveSkinUnlocker::SkinManager() const {
    return app ? app->GetModule<core::ISkinManager>() : nullptr;
}

// A missing config is replaced by a default one, so later calls can read config without a null
// check; the queue then depends on the default's collection.
IPromisePtr<> ProgressiveSkinUnlocker::GetInitPromise() {
    config = GetModuleConfig<ProgressiveSkinUnlockerConfig>();
    if (!config) {
        LogError("ProgressiveSkinUnlockerConfig not found: the unlocker has no skins");
        config = std::make_shared<ProgressiveSkinUnlockerConfig>();
    }
    if (vantor::core::ISaveStorage* storage = Storage()) {
        // The producer captures this and hands out whatever record state points to at that moment.
        // It must be removed before the object dies, which Unload does from the destructor.
        producerToken_ = storage->RegisterState<State>(state, [this] { return state; });
        registeredWith_ = storage;
    }
    // Covers running without a storage, where nothing has supplied a record.
    if (!state) state = std::make_shared<State>();

    skinQueue.clear();
    auto collection = config->collection && !config->collection->IsEmpty() ? config->collection->Value() : nullptr;
    if (collection) {
        // Default skins and links without a loaded asset are left out. The saved skinsUnlocked is
        // a position in this filtered queue, so reordering the collection changes which skin an
        // existing save points to.
        for (const SkinLinkPtr& skin : collection->skins) {
            auto asset = skin && !skin->IsEmpty() ? skin->Value() : nullptr;
            if (asset && !asset->isDefault) skinQueue.push_back(skin);
        }
    } else {
        LogError("The progressive skin unlocker's collection is not loaded: it has no skins");
    }
    return Module::GetInitPromise();
}

// Clearing registeredWith_ makes a second call harmless, as when Unload runs before the
// destructor.
void ProgressiveSkinUnlocker::Unload() {
    if (registeredWith_) registeredWith_->RemoveOnBeforeSave(producerToken_);
    registeredWith_ = nullptr;
}

void ProgressiveSkinUnlocker::IncrementProgress() { state->progress += config->incrementStep; }

// With a step of 0.25 and progress 0.5 this gives (0.5, 0.25). Just after a reset the second value
// would be -0.25 and is clamped to 0; at 1.25 both values are 1.
std::pair<float, float> ProgressiveSkinUnlocker::GetProgress() {
    return {std::clamp(state->progress, 0.0f, 1.0f), std::clamp(state->progress - config->incrementStep, 0.0f, 1.0f)};
}

SkinLinkPtr ProgressiveSkinUnlocker::CurrentSkin() {
    if (skinQueue.empty()) return vantor::core::Link::Create<shareddata::skins::SkinLink>("");
    // The empty queue is handled above because size() - 1 would wrap around. With three skins, a
    // count of 3 or more stays on index 2, and a negative count is read as 0.
    const size_t index = std::min(skinQueue.size() - 1, static_cast<size_t>(std::max(0, state->skinsUnlocked)));
    return skinQueue[index];
}

// An empty queue counts as fully unlocked (0 >= 0), so GetSkin then resolves to false before it
// looks for a supplier.
bool ProgressiveSkinUnlocker::AllSkinsUnlocked() { return state->skinsUnlocked >= static_cast<int>(skinQueue.size()); }

bool ProgressiveSkinUnlocker::NewSkinAvailable() { return state->progress >= 1.0f; }

IPromisePtr<bool> ProgressiveSkinUnlocker::GetSkin() {
    if (AllSkinsUnlocked()) return Promise<bool>::Resolved(false);
    auto manager = SkinManager();
    if (!manager) {
        LogError("No skin manager: cannot get the progressive skin");
        return Promise<bool>::Resolved(false);
    }
    SkinLinkPtr skin = CurrentSkin();
    // A skin obtained some other way meanwhile: nothing to pay for.
    if (std::get<0>(manager->GetSkinInfo(skin))) return Promise<bool>::Resolved(false);

    auto collection = config->collection && !config->collection->IsEmpty() ? config->collection->Value() : nullptr;
    auto supplier = collection && collection->supplier && !collection->supplier->IsEmpty()
                        ? collection->supplier->Value()
                        : nullptr;
    if (!supplier) {
        LogError("Supplier for skin collection not specified. Cannot obtain!");
        return Promise<bool>::Resolved(false);
    }
    auto result = Promise<bool>::Create();
    // The callbacks hold the manager, the skin and the result but not this, so a payment under way
    // does not rely on the unlocker staying alive. The skin was picked before paying, so it stays
    // the same even if the queue moves on meanwhile.
    supplier->Supply(nullptr)->Then(
        [manager, skin, result](bool paid) {
            if (!paid) {
                result->Resolve(false);
                return;
            }
            // The result settles only after the skin manager answers, so true means paid and newly
            // obtained, and an error from either step rejects it.
            manager->ObtainSkin(skin)->Then([result](bool obtained) { result->Resolve(obtained); },
                                            [result](const std::exception_ptr& error) { result->Reject(error); });
        },
        [result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

// The skin must be made visible before the count goes up, because CurrentSkin reads that count:
// with skinsUnlocked at 0 it shows the first skin, and the next call moves to the second. The
// queue advances even without a manager.
void ProgressiveSkinUnlocker::MarkNewSkinAsSeen() {
    if (state->progress < 1.0f) return;
    if (auto manager = SkinManager())
        manager->SetSkinVisible(CurrentSkin());
    else
        LogError("No skin manager: the progressive skin is not made visible");
    // Progress beyond 1 is dropped rather than carried over, so 1.25 also restarts at 0.
    state->progress = 0.0f;
    state->skinsUnlocked += 1;
}

void ProgressiveSkinUnlockerConfig::Describe(platform::json::RecordBuilder<ProgressiveSkinUnlockerConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("incrementStep", &ProgressiveSkinUnlockerConfig::incrementStep)
        .Field("collection", &ProgressiveSkinUnlockerConfig::collection);
}

void ProgressiveSkinUnlocker::Describe(platform::json::RecordBuilder<ProgressiveSkinUnlocker>& record) {
    // The dependency mark names the skin manager, which GetSkin and MarkNewSkinAsSeen fetch from
    // the app on each call.
    record.Base<vantor::core::Module>()
        .Interface<core::IProgressiveSkinUnlocker>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(ProgressiveSkinUnlockerConfig::kTypeName))
        .Mark(vantor::core::DependsOnModules::Key, vantor::core::DependsOnModules::Of<core::ISkinManager>())
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& config) {
                return std::make_shared<ProgressiveSkinUnlocker>(config);
            });
}

void ProgressiveSkinUnlocker::State::Describe(platform::json::RecordBuilder<State>& record) {
    record.Field("progress", &State::progress).Field("skinsUnlocked", &State::skinsUnlocked);
}

}  // namespace qorvane::skinmanager
