/*
 * Sells products without a real store: Purchase checks the product, the confirmer or the outcome
 * script settles it, and Complete records ownership before reporting success. What is owned lives
 * in two collections in memory, which ReadOwned fills and WriteOwned saves after a change.
 * Initialize must have finished before a purchase can succeed. The scheduler delays the answers,
 * while the separate clock decides whether a subscription is active or due for renewal.
 */
#include "platform/sdk/store/SimulatedStore.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/Checked.h"

namespace platform::sdk {

namespace {

// Takes the enum's number or its text name: 1 and "non_consumable" both give NonConsumable. A
// value such as 3 or an unknown name throws.
StoreProductKind KindOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        int kind = value.get<int>();
        if (kind >= 0 && kind <= 2) return StoreProductKind(kind);
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "consumable") return StoreProductKind::Consumable;
        if (text == "non_consumable") return StoreProductKind::NonConsumable;
        if (text == "subscription") return StoreProductKind::Subscription;
    }
    // Uses the JSON library's own exception type, so a caller catches it together with wrong-type
    // errors.
    throw nlohmann::json::other_error::create(501, "unknown product kind " + value.dump(), &value);
}

}  // namespace

void SimulatedStoreSettings::Patch(const nlohmann::json& json) {
    if (json.contains("products")) {
        // A given list replaces the whole catalogue; it is not merged by id.
        products.clear();
        for (const auto& entry : json.at("products")) {
            StoreProduct product;
            // Only the id is required. A missing title falls back to the id, and a missing period
            // to the default of 30 days.
            product.id = entry.at("id").get<std::string>();
            if (entry.contains("kind")) product.kind = KindOf(entry.at("kind"));
            product.title = entry.value("title", product.id);
            product.priceText = entry.value("priceText", std::string());
            product.currencyCode = entry.value("currencyCode", std::string());
            product.price = entry.value("price", 0.0);
            product.periodSeconds = entry.value("periodSeconds", product.periodSeconds);
            products.push_back(std::move(product));
        }
    }
    if (json.contains("outcomes")) outcomes = json.at("outcomes").get<std::vector<std::string>>();
    if (json.contains("initDelay")) initDelay = json.at("initDelay").get<float>();
    if (json.contains("purchaseDelay")) purchaseDelay = json.at("purchaseDelay").get<float>();
    if (json.contains("pendingSeconds")) pendingSeconds = json.at("pendingSeconds").get<float>();
}

SimulatedStore::SimulatedStore(SimulatedStoreSettings storeSettings, std::filesystem::path file, Scheduler scheduler,
                               Clock clock)
    : settings(std::move(storeSettings)),
      ownedFile(std::move(file)),
      schedule(std::move(scheduler)),
      now(std::move(clock)) {}

void SimulatedStore::Log(const std::string& message) const {
    if (log) log(message);
}

void SimulatedStore::Initialize(std::function<void(bool)> done) {
    // Ownership is read at once, so it can be queried during the delay, while purchases are still
    // refused.
    ReadOwned();
    schedule(settings.initDelay, [this, done = std::move(done)] {
        initialized = true;
        if (done) done(true);
    });
}

const StoreProduct* SimulatedStore::Find(const std::string& productId) const {
    for (const auto& product : settings.products)
        if (product.id == productId) return &product;
    return nullptr;
}

void SimulatedStore::Purchase(const std::string& productId, std::function<void(const PurchaseOutcome&)> done,
                              std::function<void()> deferred) {
    const StoreProduct* product = Find(productId);
    if (!product || !initialized) {
        // An unknown product is reported as such even before initialization.
        PurchaseOutcome outcome{productId, PurchaseState::Failed,
                                product ? "store not initialized" : "unknown product"};
        schedule(0, [done = std::move(done), outcome] { done(outcome); });
        return;
    }
    // A copy, because the purchase completes later and must not depend on a pointer into the
    // settings.
    const StoreProduct chosen = *product;
    // With a confirmer the script is not consulted, no entry is used up, and `deferred` is never
    // called.
    if (confirmer) {
        confirmer->Confirm(chosen, [this, chosen, done = std::move(done)](bool confirmed) {
            if (confirmed) {
                schedule(settings.purchaseDelay, [this, chosen, done] { Complete(chosen, done); });
            } else {
                PurchaseOutcome outcome{chosen.id, PurchaseState::Cancelled, "cancelled by the player"};
                schedule(0, [done, outcome] { done(outcome); });
            }
        });
        return;
    }
    Decide(chosen, std::move(done), std::move(deferred));
}

void SimulatedStore::Decide(const StoreProduct& product, std::function<void(const PurchaseOutcome&)> done,
                            std::function<void()> deferred) {
    // The entry is taken now, not when the answer arrives, so overlapping purchases follow the
    // script in call order.
    std::string entry = outcomeAt < settings.outcomes.size() ? settings.outcomes[outcomeAt++] : "success";
    if (entry == "success") {
        schedule(settings.purchaseDelay, [this, product, done = std::move(done)] { Complete(product, done); });
    } else if (entry == "pending") {
        // The two waits add up: with the default settings `deferred` runs after 0.5 seconds and
        // the purchase completes 2 seconds later.
        schedule(settings.purchaseDelay, [this, product, done = std::move(done), deferred = std::move(deferred)] {
            if (deferred) deferred();
            schedule(settings.pendingSeconds, [this, product, done] { Complete(product, done); });
        });
    } else if (entry == "cancel") {
        PurchaseOutcome outcome{product.id, PurchaseState::Cancelled, "cancelled by the player"};
        schedule(settings.purchaseDelay, [done = std::move(done), outcome] { done(outcome); });
    } else {
        // "fail:no money" gives the reason "no money". An entry that matches no keyword also
        // fails, with its whole text as the reason, and a bare "fail:" gives "failed".
        std::string reason = entry.rfind("fail:", 0) == 0 ? entry.substr(5) : entry;
        if (reason.empty()) reason = "failed";
        PurchaseOutcome outcome{product.id, PurchaseState::Failed, reason};
        schedule(settings.purchaseDelay, [done = std::move(done), outcome] { done(outcome); });
    }
}

// Ownership is stored before `done` runs, so the callback already sees it. A consumable leaves no
// record here: the outcome is the only sign of it.
void SimulatedStore::Complete(const StoreProduct& product, const std::function<void(const PurchaseOutcome&)>& done) {
    if (product.kind == StoreProductKind::NonConsumable) {
        nonConsumables.insert(product.id);
        WriteOwned();
    } else if (product.kind == StoreProductKind::Subscription) {
        const int64_t from = now();
        auto active = ActiveSubscription(product.id);
        // Buying while still active adds a period to the time already paid for. With now 1000,
        // renewal 1600 and period 600, the new renewal is 2200; without an active subscription it
        // is 1600. Either way auto-renewal is on again.
        const int64_t start = active ? active->renewal : from;
        subscriptions[product.id] = {product.id, SaturatingAdd<int64_t>(start, product.periodSeconds), true};
        WriteOwned();
    }
    done(PurchaseOutcome{product.id, PurchaseState::Purchased, ""});
}

void SimulatedStore::Restore(std::function<void(std::vector<std::string>)> done) {
    // The list is built now and delivered after the delay, so a purchase completed in between is
    // not in it.
    std::vector<std::string> owned(nonConsumables.begin(), nonConsumables.end());
    // ActiveSubscription may change a renewal date and write the file, but it adds or removes no
    // entries, so the loop stays valid.
    for (auto& [id, subscription] : subscriptions)
        if (ActiveSubscription(id)) owned.push_back(id);
    schedule(settings.purchaseDelay, [done = std::move(done), owned = std::move(owned)] { done(owned); });
}

bool SimulatedStore::OwnsNonConsumable(const std::string& productId) const {
    return nonConsumables.count(productId) > 0;
}

// Renewal happens only when someone asks: no timer runs, and this call moves an overdue date
// forward and saves it.
std::optional<OwnedSubscription> SimulatedStore::ActiveSubscription(const std::string& productId) {
    auto found = subscriptions.find(productId);
    if (found == subscriptions.end()) return std::nullopt;
    OwnedSubscription& subscription = found->second;
    const int64_t at = now();
    if (subscription.autoRenewing && subscription.renewal <= at) {
        const StoreProduct* product = Find(productId);
        // A product that is no longer in the catalogue, or has no positive period, cannot renew,
        // so its subscription lapses at the stored date.
        const int64_t period = product && product->periodSeconds > 0 ? product->periodSeconds : 0;
        // With renewal 1000, period 300 and now 1700, missed is 700 / 300 + 1 = 3 and the renewal
        // becomes 1900, the first date after now. A renewal equal to now counts as missed too.
        if (period > 0) {
            // Whole periods up to now, at once (a long absence renews many times).
            const int64_t missed = (at - subscription.renewal) / period + 1;
            int64_t step = 0;
            // On overflow the step becomes the largest value, and the saturating addition keeps
            // the date from wrapping into the past.
            if (__builtin_mul_overflow(missed, period, &step)) step = std::numeric_limits<int64_t>::max();
            subscription.renewal = SaturatingAdd<int64_t>(subscription.renewal, step);
            WriteOwned();
        }
    }
    // The renewal date itself is already outside the paid time.
    if (subscription.renewal <= at) return std::nullopt;
    return subscription;
}

void SimulatedStore::CancelSubscription(const std::string& productId) {
    auto found = subscriptions.find(productId);
    if (found == subscriptions.end()) return;
    // The entry stays, since its date still decides how long the subscription is active.
    found->second.autoRenewing = false;
    WriteOwned();
}

void SimulatedStore::ReadOwned() {
    // Cleared first, so a repeated Initialize mirrors the file instead of adding to it. With an
    // empty path the store then owns nothing.
    nonConsumables.clear();
    subscriptions.clear();
    if (ownedFile.empty() || !std::filesystem::exists(ownedFile)) return;
    try {
        std::ifstream in(ownedFile);
        const auto document = nlohmann::json::parse(in);
        for (const auto& id : document.value("nonConsumables", nlohmann::json::array()))
            nonConsumables.insert(id.get<std::string>());
        for (const auto& entry : document.value("subscriptions", nlohmann::json::array())) {
            OwnedSubscription subscription{entry.at("productId").get<std::string>(), entry.at("renewal").get<int64_t>(),
                                           entry.value("autoRenewing", true)};
            subscriptions[subscription.productId] = subscription;
        }
    } catch (const std::exception& error) {
        // The file stays as it is, so that nothing the player owns is overwritten by an empty list.
        Log("Cannot read the owned store products in " + ownedFile.string() + ": " + error.what());
        // An empty path turns WriteOwned into a no-op, so later purchases are kept in memory only.
        ownedFile.clear();
    }
}

void SimulatedStore::WriteOwned() {
    if (ownedFile.empty()) return;
    nlohmann::ordered_json document;
    document["nonConsumables"] = nlohmann::ordered_json::array();
    for (const auto& id : nonConsumables) document["nonConsumables"].push_back(id);
    document["subscriptions"] = nlohmann::ordered_json::array();
    for (const auto& [id, subscription] : subscriptions)
        document["subscriptions"].push_back(
            {{"productId", id}, {"renewal", subscription.renewal}, {"autoRenewing", subscription.autoRenewing}});
    std::string error;
    // A failed write is only logged: the change stays in memory and the purchase still succeeds.
    if (!WriteFileAtomically(ownedFile, document.dump(2), &error))
        Log("Cannot write the owned store products to " + ownedFile.string() + ": " + error);
}

}  // namespace platform::sdk
