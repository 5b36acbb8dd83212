#pragma once
// The embedded in-app store: a simulated store on this machine. It sells the products of its
// settings, keeps what the player owns - non-consumables, and subscriptions with their renewal
// dates - in one file of the data folder across runs, and decides each purchase
//
//   - with a confirmer (a window of the game's UI): the player confirms or cancels;
//   - without one, by its outcome script: "success", "cancel", "fail:<reason>", "pending" (the
//     purchase is deferred, then completes after `pendingSeconds`); "success" once spent.
//
// Every answer is delivered later through the scheduler (unscaled seconds; 0 = a later frame),
// never inside the call. Subscriptions renew by themselves at each renewal date while auto-renewal
// is on; a cancelled one stays active until its renewal date.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::sdk {

enum class StoreProductKind { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct StoreProduct {
    std::string id;
    StoreProductKind kind = StoreProductKind::Consumable;
    std::string title;
    // The local price text shown to the player ("0,99 EUR").
    std::string priceText;
    std::string currencyCode;
    double price = 0;
    // Length of one paid period of a subscription.
    int64_t periodSeconds = 30 * 24 * 3600;
};

struct SimulatedStoreSettings {
    std::vector<StoreProduct> products;
    std::vector<std::string> outcomes;
    float initDelay = 0;
    float purchaseDelay = 0.5f;
    float pendingSeconds = 2;

    // Reads the members present in `json` ("products": [{"id", "kind", "title", "priceText",
    // "currencyCode", "price", "periodSeconds"}], "outcomes", "initDelay", "purchaseDelay",
    // "pendingSeconds"); the others keep their values. Throws nlohmann::json::exception on a wrong
    // type or an unknown product kind.
    void Patch(const nlohmann::json& json);
};

enum class PurchaseState { Purchased, Cancelled, Failed, Deferred };

struct PurchaseOutcome {
    std::string productId;
    PurchaseState state = PurchaseState::Failed;
    // Why a purchase failed ("unknown product", the script's reason ...).
    std::string reason;
};

struct OwnedSubscription {
    std::string productId;
    int64_t renewal = 0;
    bool autoRenewing = true;
};

// Asks the player to confirm a purchase; calls `decided` once, later, with the answer.
class IPurchaseConfirmer {
public:
    virtual ~IPurchaseConfirmer() = default;
    virtual void Confirm(const StoreProduct& product, std::function<void(bool confirmed)> decided) = 0;
};

class SimulatedStore {
public:
    using Scheduler = std::function<void(float seconds, std::function<void()> action)>;
    using Clock = std::function<int64_t()>;

    // `ownedFile` keeps the owned products; an empty path keeps them in memory only.
    SimulatedStore(SimulatedStoreSettings settings, std::filesystem::path ownedFile, Scheduler schedule, Clock now);

    IPurchaseConfirmer* confirmer = nullptr;
    // Problems for people (an unreadable owned file, a failed write).
    std::function<void(const std::string&)> log;

    // Reads the owned file; `done(true)` later.
    void Initialize(std::function<void(bool)> done);
    bool Initialized() const { return initialized; }
    const StoreProduct* Find(const std::string& productId) const;
    const std::vector<StoreProduct>& Products() const { return settings.products; }

    // `done` is called later, once with the final outcome; a deferred purchase first calls
    // `deferred` (when given) and completes later.
    void Purchase(const std::string& productId, std::function<void(const PurchaseOutcome&)> done,
                  std::function<void()> deferred = nullptr);
    // The owned non-consumables and active subscriptions, later.
    void Restore(std::function<void(std::vector<std::string> owned)> done);

    bool OwnsNonConsumable(const std::string& productId) const;
    // The subscription when it is active now (renewed first up to now while auto-renewing).
    std::optional<OwnedSubscription> ActiveSubscription(const std::string& productId);
    // Turns auto-renewal off; the subscription stays active up to its renewal date.
    void CancelSubscription(const std::string& productId);

private:
    void Decide(const StoreProduct& product, std::function<void(const PurchaseOutcome&)> done,
                std::function<void()> deferred);
    void Complete(const StoreProduct& product, const std::function<void(const PurchaseOutcome&)>& done);
    void ReadOwned();
    void WriteOwned();
    void Log(const std::string& message) const;

    SimulatedStoreSettings settings;
    std::filesystem::path ownedFile;
    Scheduler schedule;
    Clock now;
    bool initialized = false;
    size_t outcomeAt = 0;
    std::set<std::string> nonConsumables;
    std::map<std::string, OwnedSubscription> subscriptions;
};

}  // namespace platform::sdk
