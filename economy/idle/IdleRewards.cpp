/*
 * Turns reward assets into changes in the running idle game and answers the questions a shop asks
 * first: is it available, what does it say, which icon. The reward objects hold configuration and
 * no game state, so their methods fetch the idle-game module again on each call and pass the work
 * to one of its managers. A grant checks the module, then the manager it needs, and reports a
 * missing one through a rejected promise instead of a throw. The two supervisor rewards share one
 * grant helper and differ in where their text and icon come from.
 */
#include "economy/idle/IdleRewards.h"

#include "assets/links/LinkMarks.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/values/BigNumberCodec.h"
#include "economy/core/EconomyLookups.h"
#include "economy/idle/IdleContract.h"
#include "economy/idle/IdleMath.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"

namespace qorvane {

namespace {

using vantor::core::Promise;

// Looked up on each call and not cached, so a reward asset follows whichever module is registered
// at that moment. Callers have to test the result for null.
std::shared_ptr<idle::IIdleGameModule> IdleGame() { return core::EconomyLookups::Module<idle::IIdleGameModule>(); }

// The failure travels inside the promise, so a caller of AddReward handles a missing game in the
// same place as other rejected grants.
vantor::core::IPromisePtr<> NoIdleGame() {
    return Promise<>::Rejected(std::make_exception_ptr(platform::NotFoundException("IIdleGameModule not found")));
}

// A link named "turbo" gives "#turbo_shop_desc"; a null link gives "#_shop_desc" instead of
// failing.
std::string ShopDescription(const std::shared_ptr<vantor::core::Link>& link) {
    return "#" + (link ? link->GetName() : std::string()) + "_shop_desc";
}

// Shared by both SupervisorReward classes. Acquire is called synchronously, so the returned
// promise is already settled when the caller gets it.
vantor::core::IPromisePtr<> AcquireSupervisor(const std::shared_ptr<idle::SupervisorLink>& supervisor) {
    auto game = IdleGame();
    if (!game) return NoIdleGame();
    idle::ISharedSupervisorsManager* shared = game->SharedSupervisors();
    if (!shared)
        return Promise<>::Rejected(
            std::make_exception_ptr(platform::InvalidOperationException("The idle game has no shared supervisors")));
    shared->Acquire(supervisor);
    return Promise<>::Resolved();
}

// Without a localization manager the key itself becomes the text, so a description still has
// something to show. The overload with arguments is used when there are some to format.
std::string Localized(std::string_view key, const vantor::core::FormatArguments& args = {}) {
    auto localization = vantor::core::AppLookups::Localization();
    if (!localization) return std::string(key);
    return args.empty() ? localization->GetText(key) : localization->GetText(key, args);
}

}  // namespace

namespace core::shareddata::boosters {

bool BoosterReward::IsAvailable() { return IdleGame() != nullptr; }

std::string BoosterReward::GetDescription() { return ShopDescription(booster); }

vantor::core::IPromisePtr<> BoosterReward::AddReward(platform::Vector3) {
    auto game = IdleGame();
    if (!game) return NoIdleGame();
    idle::IBoosterManager* manager = game->GetCurrentBoosterManager();
    if (!manager)
        return Promise<>::Rejected(
            std::make_exception_ptr(platform::InvalidOperationException("The idle game has no booster manager")));
    // The inventory counts in 32 bits while the reward holds a big number: 5,000,000,000 would be
    // added as 2,147,483,647, with an error log.
    manager->AddBoosterToInventory(booster, idle::CheckedToInt32(amount, "the booster reward's amount"), nullptr);
    return Promise<>::Resolved();
}

// Reads the config through the link when it has a value and starts no load itself, so a null icon
// can mean that the config is not there yet.
std::shared_ptr<vantor::core::SpriteLink> BoosterReward::Icon() {
    auto config = booster && booster->HasValue() ? booster->Value() : nullptr;
    return config ? config->icon : nullptr;
}

void BoosterReward::Describe(platform::json::RecordBuilder<BoosterReward>& record) {
    record.Base<platform::DataAsset>()
        .Interface<vantor::core::IReward>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("booster", &BoosterReward::booster)
        .Field("amount", &BoosterReward::amount);
}

bool SupervisorReward::IsAvailable() { return IdleGame() != nullptr; }

std::string SupervisorReward::GetDescription() { return ShopDescription(supervisor); }

vantor::core::IPromisePtr<> SupervisorReward::AddReward(platform::Vector3) { return AcquireSupervisor(supervisor); }

// The icon sits behind two links, supervisor and then skin. Both must have a value, otherwise the
// result is null.
std::shared_ptr<vantor::core::SpriteLink> SupervisorReward::Icon() {
    auto asset = supervisor && supervisor->HasValue() ? supervisor->Value() : nullptr;
    auto skin = asset && asset->skin && asset->skin->HasValue() ? asset->skin->Value() : nullptr;
    return skin ? skin->icon : nullptr;
}

void SupervisorReward::Describe(platform::json::RecordBuilder<SupervisorReward>& record) {
    record.Base<platform::DataAsset>()
        .Interface<vantor::core::IReward>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("supervisor", &SupervisorReward::supervisor);
}

}  // namespace core::shareddata::boosters

namespace shopmanager {

bool SupervisorReward::IsAvailable() { return IdleGame() != nullptr; }

std::string SupervisorReward::GetDescription() { return Localized(descKey); }

vantor::core::IPromisePtr<> SupervisorReward::AddReward(platform::Vector3) { return AcquireSupervisor(supervisor); }

void SupervisorReward::Describe(platform::json::RecordBuilder<SupervisorReward>& record) {
    // Unlike the other rewards here, this one carries no PrewarmAsset mark; its icon is a field of
    // its own and does not depend on the supervisor asset.
    record.Base<platform::DataAsset>()
        .Interface<vantor::core::IReward>()
        .Field("icon", &SupervisorReward::icon)
        .Field("supervisor", &SupervisorReward::supervisor)
        .Field("descKey", &SupervisorReward::descKey);
}

vantor::core::BigNumber InstantSoftCurrencyReward::GetAmount() {
    auto game = IdleGame();
    if (!game) return vantor::core::BigNumber(0);
    // With a speed of 250 per second and minutes = 30, the duration is 1800 seconds and the amount
    // 450,000. The product is computed in GMP integers, so a huge speed does not overflow.
    const mpz_class& speed = game->ProductionSpeed().Value().Value().Value();
    return vantor::core::BigNumber(mpz_class(speed * GetDurationSeconds()));
}

// Zero production or zero minutes makes the amount 0, so the reward is unavailable even while a
// game is running.
bool InstantSoftCurrencyReward::IsAvailable() { return GetAmount() > vantor::core::BigNumber(0); }

std::string InstantSoftCurrencyReward::GetDescription() {
    return Localized("instant_soft_currency", {vantor::core::FormatArgument(GetAmount().ToString())});
}

vantor::core::IPromisePtr<> InstantSoftCurrencyReward::AddReward(platform::Vector3) {
    auto game = IdleGame();
    if (!game) return NoIdleGame();
    auto soft = game->SoftFunds();
    if (!soft)
        return Promise<>::Rejected(
            std::make_exception_ptr(platform::InvalidOperationException("The idle game has no soft currency")));
    // The amount is computed again at the moment of the grant, so it can differ from the one in an
    // earlier description if production has changed in between.
    soft->Add(GetAmount());
    return Promise<>::Resolved();
}

std::shared_ptr<vantor::core::SpriteLink> InstantSoftCurrencyReward::Icon() {
    auto game = IdleGame();
    auto soft = game ? game->SoftFunds() : nullptr;
    return soft ? soft->Icon() : nullptr;
}

void InstantSoftCurrencyReward::Describe(platform::json::RecordBuilder<InstantSoftCurrencyReward>& record) {
    record.Base<platform::DataAsset>()
        .Interface<vantor::core::IReward>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("itemIcon", &InstantSoftCurrencyReward::itemIcon)
        .Field("minutes", &InstantSoftCurrencyReward::minutes);
}

}  // namespace shopmanager
}  // namespace qorvane
