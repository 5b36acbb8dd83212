/*
 * Puts a simulated store behind the in-app purchase interface. Initialisation gathers settings,
 * the owned-products file and a confirmer, builds the store from them and starts it; until then
 * purchases and restores resolve to false and queries give empty answers. The store gets its waits
 * from the module's timer and its clock from EconomyLookups, and its outcomes travel back through
 * callbacks that settle promises and raise the purchase event.
 */
#include "economy/store/StoreModule.h"

#include "economy/core/EconomyLookups.h"
#include "economy/store/WindowPurchaseConfirmer.h"
#include "ui/windows/IWindowsManager.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::core::store {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

// The quoted names are the keys of the record's data, so a C++ member can be renamed freely, but
// changing a string here loses the value in existing configs.
void StoreProductConfig::Describe(platform::json::RecordBuilder<StoreProductConfig>& record) {
    record.Field("productId", &StoreProductConfig::productId)
        .Field("type", &StoreProductConfig::type)
        .Field("title", &StoreProductConfig::title)
        .Field("localPrice", &StoreProductConfig::localPrice)
        .Field("currencyCode", &StoreProductConfig::currencyCode)
        .Field("price", &StoreProductConfig::price)
        .Field("subscriptionPeriodSeconds", &StoreProductConfig::subscriptionPeriodSeconds);
}

void SimulatedStoreConfig::Describe(platform::json::RecordBuilder<SimulatedStoreConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("products", &SimulatedStoreConfig::products)
        .Field("outcomes", &SimulatedStoreConfig::outcomes)
        .Field("purchaseDelay", &SimulatedStoreConfig::purchaseDelay)
        .Field("pendingSeconds", &SimulatedStoreConfig::pendingSeconds)
        .Field("ownedFileName", &SimulatedStoreConfig::ownedFileName);
}

// Works before and after initialisation: the pointer is kept for a store still to be built and
// passed on to one that exists. The module does not own it, so the caller must keep the confirmer
// alive as long as the store may use it.
void SimulatedStoreModule::SetConfirmer(platform::sdk::IPurchaseConfirmer* confirmer) {
    pendingConfirmer = confirmer;
    if (store) store->confirmer = confirmer;
}

void SimulatedStoreModule::Schedule(float seconds, std::function<void()> action) {
    vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
    if (!timer) timer = vantor::core::AppLookups::Timer();
    // The timer may outlive the module. The action holds only a weak reference to the alive flag,
    // so once the module is destroyed the action is dropped instead of running on a dead store.
    auto guarded = [weak = std::weak_ptr<bool>(alive), action = std::move(action)] {
        if (!weak.expired()) action();
    };
    if (!timer) {
        // No frame loop to wait on (a tool without an App): answer at once.
        guarded();
        return;
    }
    // A wait of zero or less still goes to the next frame, so with a timer the action does not run
    // inside the call that scheduled it.
    auto wait = seconds > 0 ? timer->WaitForUnscaled(seconds) : timer->WaitForNextFrame();
    wait->Done(guarded);
}

IPromisePtr<> SimulatedStoreModule::GetInitPromise() {
    platform::sdk::SimulatedStoreSettings storeSettings;
    std::string fileName = "store_owned.json";
    // Settings given through SetSettings win outright: the config is then not read at all, and the
    // file name stays at its default. With neither, the store starts with default settings.
    if (settings) {
        storeSettings = *settings;
    } else if (auto config = GetModuleConfig<SimulatedStoreConfig>()) {
        for (const auto& entry : config->products) {
            if (!entry) continue;
            platform::sdk::StoreProduct product;
            product.id = entry->productId;
            // The kind is carried over by number, so IAPProductType and StoreProductKind must keep
            // matching values; reordering one alone would turn products into another kind.
            product.kind = platform::sdk::StoreProductKind(int(entry->type));
            // An untitled product shows its id, so the purchase dialog still names something.
            product.title = entry->title.empty() ? entry->productId : entry->title;
            product.priceText = entry->localPrice;
            product.currencyCode = entry->currencyCode;
            product.price = entry->price;
            product.periodSeconds = entry->subscriptionPeriodSeconds;
            storeSettings.products.push_back(std::move(product));
        }
        storeSettings.outcomes = config->outcomes;
        storeSettings.purchaseDelay = config->purchaseDelay;
        storeSettings.pendingSeconds = config->pendingSeconds;
        fileName = config->ownedFileName;
    }
    // The file lies in the data folder itself: a name that would lead elsewhere is refused.
    if (fileName.find_first_of("/\\") != std::string::npos || fileName == "." || fileName == "..") {
        // For example, "saves/owned.json" contains a slash, so it is logged and replaced by
        // "store_owned.json".
        platform::Log::Error("The store's owned-products file must be a plain file name, not " + fileName +
                             "; using store_owned.json");
        fileName = "store_owned.json";
    }
    // A path from SetOwnedFile takes precedence. An empty configured name passes the check above
    // and leaves the path empty, just as a failing data folder does.
    if (ownedFile.empty() && !fileName.empty()) {
        try {
            ownedFile = platform::device::DataFolder::Path() / fileName;
        } catch (const std::exception& error) {
            platform::Log::Error(std::string("The store keeps its purchases in memory only: ") + error.what());
        }
    }
    store = std::make_unique<platform::sdk::SimulatedStore>(
        std::move(storeSettings), ownedFile,
        [this](float seconds, std::function<void()> action) { Schedule(seconds, std::move(action)); },
        [] { return EconomyLookups::Now(); });
    // In the window the player confirms each purchase; headless the outcome script decides.
    if (!pendingConfirmer && app)
        if (auto* windows = app->Windows<vantor::core::IWindowsManager>()) {
            // The module owns this confirmer and pendingConfirmer only points at it.
            // windowConfirmer is declared before store, so it is destroyed after it and the
            // store's raw pointer stays valid to the end.
            windowConfirmer = std::make_unique<WindowPurchaseConfirmer>(*windows);
            pendingConfirmer = windowConfirmer.get();
        }
    // The confirmer and the log are set before Initialize, so they are in place for whatever it
    // does.
    store->confirmer = pendingConfirmer;
    store->log = [](const std::string& message) { platform::Log::Error(message); };
    auto result = Promise<>::Create();
    store->Initialize([this, result](bool) {
        // The flag is raised before the promise resolves, so callbacks on the promise already see
        // purchasing as initialised.
        purchasingInitialized.SetValue(true);
        result->Resolve();
    });
    return result;
}

// Resolves to true only for the Purchased state. Other outcomes give false, and of these only
// Failed is logged with its reason, so a caller cannot tell them apart from the result.
IPromisePtr<bool> SimulatedStoreModule::Buy(const std::string& productId) {
    auto result = Promise<bool>::Create();
    if (!store) {
        platform::Log::Error("The store is not initialised: cannot buy " + productId);
        return Promise<bool>::Resolved(false);
    }
    store->Purchase(productId, [this, result](const platform::sdk::PurchaseOutcome& outcome) {
        const bool bought = outcome.state == platform::sdk::PurchaseState::Purchased;
        if (!bought && outcome.state == platform::sdk::PurchaseState::Failed)
            platform::Log::Warning("Purchase of " + outcome.productId + " failed: " + outcome.reason);
        // The promise settles before the event is raised, so the buyer's own callbacks are served
        // ahead of general listeners.
        result->Resolve(bought);
        if (bought) onItemPurchased.Raise(outcome.productId);
    });
    return result;
}

// True means that the store has answered, even with an empty list; false means there is no store
// yet. The restored ids are not passed on, but IsAlreadyPurchased can be asked for each product.
IPromisePtr<bool> SimulatedStoreModule::RestorePurchases() {
    if (!store) return Promise<bool>::Resolved(false);
    auto result = Promise<bool>::Create();
    store->Restore([result](const std::vector<std::string>&) { result->Resolve(true); });
    return result;
}

std::string SimulatedStoreModule::GetPriceString(const std::string& productId) {
    // An unknown product and a store not yet built look the same to the caller: an empty string
    // here and for the currency code, zero for the price.
    const auto* product = store ? store->Find(productId) : nullptr;
    return product ? product->priceText : std::string();
}

std::string SimulatedStoreModule::GetCurrencyCode(const std::string& productId) {
    const auto* product = store ? store->Find(productId) : nullptr;
    return product ? product->currencyCode : std::string();
}

double SimulatedStoreModule::GetPrice(const std::string& productId) {
    const auto* product = store ? store->Find(productId) : nullptr;
    return product ? product->price : 0.0;
}

bool SimulatedStoreModule::IsSubscribed(const std::string& productId) {
    return store && store->ActiveSubscription(productId).has_value();
}

std::optional<SubscriptionData> SimulatedStoreModule::GetSubscriptionData(const std::string& productId) {
    auto active = store ? store->ActiveSubscription(productId) : std::nullopt;
    if (!active) return std::nullopt;
    return SubscriptionData{active->productId, active->renewal, active->autoRenewing};
}

// A subscription counts only while it is active, so the answer for the same product can go back to
// false.
bool SimulatedStoreModule::IsAlreadyPurchased(const std::string& productId) {
    return store && (store->OwnsNonConsumable(productId) || store->ActiveSubscription(productId).has_value());
}

void RegisterStoreTypes(platform::reflect::TypeRegistry& registry) {
    // Has its own guard because it can be called directly as well as from RegisterShopTypes.
    if (registry.IsRegistered<SimulatedStoreModule>()) return;
    platform::json::DescribeRecord<StoreProductConfig>(registry);
    platform::json::DescribeRecord<SimulatedStoreConfig>(registry);
    // The Configurable mark names the config type that belongs to the module, and the factory
    // passes the config link to the constructor, which is how GetModuleConfig finds the product
    // list later.
    registry.Register<SimulatedStoreModule>()
        .Base<vantor::core::Module>()
        .Interface<IInAppPurchaseManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(SimulatedStoreConfig::kTypeName))
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& config) {
                return std::make_shared<SimulatedStoreModule>(config);
            });
}

}  // namespace qorvane::core::store
