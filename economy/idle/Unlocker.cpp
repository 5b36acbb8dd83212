/*
 * Runs the unlock as a small state machine over a saved record holding a status and the time at
 * which the wait ends. The player's three actions check the status first, then go through PayThen,
 * which changes the record only after a successful payment. The end of the wait is noticed in two
 * places: on each clock tick, and on loading for a wait that ran out in the meantime. The
 * observable status is the one to change; a handler copies it into the record.
 */
#include "economy/idle/Unlocker.h"

#include "assets/save/ISaveStorage.h"
#include "economy/core/EconomyLookups.h"
#include "economy/core/ScriptableController.h"
#include "economy/idle/IdleMath.h"
#include "kernel/promises/Promise.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::idle {

using vantor::core::Promise;

void UnlockerConfig::TimeReduction::Describe(platform::json::RecordBuilder<TimeReduction>& record) {
    record.Field("seconds", &TimeReduction::seconds).Field("price", &TimeReduction::price);
}

void UnlockerConfig::Describe(platform::json::RecordBuilder<UnlockerConfig>& record) {
    record.Base<platform::DataAsset>()
        .Field("price", &UnlockerConfig::price)
        .Field("skipUnlockPrice", &UnlockerConfig::skipUnlockPrice)
        .Field("unlockTimeReduction", &UnlockerConfig::unlockTimeReduction)
        .Field("unlockDuration", &UnlockerConfig::unlockDuration)
        .Field("defaultStatus", &UnlockerConfig::defaultStatus);
}

void Unlocker::State::Describe(platform::json::RecordBuilder<State>& record) {
    record.Field("unlockStatus", &State::unlockStatus).Field("unlockTimestamp", &State::unlockTimestamp);
}

Unlocker::Unlocker(LinkPtr thing, std::shared_ptr<UnlockerConfig> unlockerConfig,
                   std::function<float()> discountHandler)
    : link(std::move(thing)), config(std::move(unlockerConfig)), discount(std::move(discountHandler)) {
    if (!config) config = std::make_shared<UnlockerConfig>();
    // Registered before Load, so every later status change, including those made by Load itself,
    // reaches the record. The null check covers the time before the first record exists.
    status.AddOnValueChanged([this](UnlockStatus value) {
        if (state) state->unlockStatus = value;
    });
    storage = vantor::core::CurrentSaveStorage();
    Load();
    tickToken = core::EconomyLookups::AddOnClockTick([this](int64_t) { OnTick(); });
    if (storage && link) {
        // The lambda looks up the member when it is called, so after Load has replaced the record,
        // the new one is saved and not the one present at registration.
        saveToken = storage->RegisterState<State>([this] { return state; }, *link);
        loadToken = storage->AddOnAfterLoad([this] { Load(); });
    }
}

Unlocker::~Unlocker() {
    *alive = false;
    core::EconomyLookups::RemoveOnClockTick(tickToken);
    if (storage) {
        if (saveToken) storage->RemoveOnBeforeSave(saveToken);
        if (loadToken) storage->RemoveOnAfterLoad(loadToken);
    }
}

void Unlocker::Load() {
    std::shared_ptr<State> saved = storage && link ? storage->Load<State>(*link) : nullptr;
    if (!saved) {
        saved = std::make_shared<State>();
        saved->unlockStatus = config->defaultStatus;
        saved->unlockTimestamp = 0;
    }
    // The record has to be in place before the status is set, because the status handler writes
    // into it; otherwise the loaded status would land in the previous record.
    state = saved;
    status.SetValue(state->unlockStatus);
    if (status.Value() == UnlockStatus::IsUnlocking && core::EconomyLookups::Now() >= state->unlockTimestamp)
        status.SetValue(UnlockStatus::JustUnlocked);
}

void Unlocker::OnTick() {
    if (status.Value() == UnlockStatus::IsUnlocking && GetTimeTillUnlock() == 0)
        status.SetValue(UnlockStatus::JustUnlocked);
}

int64_t Unlocker::GetTimeTillUnlock() {
    // Negative time is cut to 0, which lets OnTick test for exactly 0. A locked thing with
    // timestamp 0 also gives 0, so check the status before reading 0 as a finished wait.
    int64_t left = SaturatingAdd(state->unlockTimestamp, -core::EconomyLookups::Now());
    return left < 0 ? 0 : left;
}

float Unlocker::GetTimeReductionDiscount() {
    if (status.Value() != UnlockStatus::IsUnlocking) return 1.0f;
    const float t = static_cast<float>(GetTimeTillUnlock());
    const float s = static_cast<float>(config->unlockTimeReduction.seconds);
    // Full price while at least the whole reduction is still left to wait. Below that only the
    // usable part is charged: with 60 seconds per reduction and 15 left, the discount is 0.75. A
    // reduction of 0 seconds also returns here, before the division.
    if (t >= s) return 0.0f;
    return 1.0f - t / s;
}

float Unlocker::GetSkipUnlockDiscount() {
    if (config->unlockDuration <= 0) return 1.0f;
    return 1.0f - static_cast<float>(GetTimeTillUnlock()) / static_cast<float>(config->unlockDuration);
}

vantor::core::IPromisePtr<bool> Unlocker::PayThen(const std::shared_ptr<vantor::core::PriceLink>& price, float off,
                                                  std::function<void()> onPaid) {
    auto result = Promise<bool>::Create();
    if (!price) {
        platform::Log::Error("The unlocker has no price for this step");
        result->Resolve(false);
        return result;
    }
    auto pay = price->Pay(off);
    auto alive_ = alive;
    pay->Done([result, alive_, onPaid = std::move(onPaid)](bool paid) {
        // If the unlocker is destroyed during the payment, onPaid is skipped and the promise
        // resolves false. A payment that fails with an error rejects the promise instead.
        if (paid && *alive_) onPaid();
        result->Resolve(paid && *alive_);
    });
    pay->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

vantor::core::IPromisePtr<bool> Unlocker::Unlock() {
    if (status.Value() != UnlockStatus::Locked) return Promise<bool>::Resolved(false);
    return PayThen(config->price, GetUnlockDiscount(), [this] {
        if (config->unlockDuration != 0) {
            // The record stores the end of the wait, not its start: unlocking at 1000 with a
            // duration of 300 stores 1300. It is set before the status, so status listeners can
            // already read the time left.
            state->unlockTimestamp = SaturatingAdd(core::EconomyLookups::Now(), config->unlockDuration);
            status.SetValue(UnlockStatus::IsUnlocking);
        } else {
            status.SetValue(UnlockStatus::JustUnlocked);
        }
    });
}

vantor::core::IPromisePtr<bool> Unlocker::SkipUnlockWaitTime() {
    if (status.Value() != UnlockStatus::IsUnlocking) return Promise<bool>::Resolved(false);
    return PayThen(config->skipUnlockPrice, GetSkipUnlockDiscount(), [this] {
        // Moving the end to the present makes the time left 0 before listeners hear of the new
        // status.
        state->unlockTimestamp = core::EconomyLookups::Now();
        status.SetValue(UnlockStatus::JustUnlocked);
    });
}

vantor::core::IPromisePtr<bool> Unlocker::ReduceUnlockWaitTime() {
    if (status.Value() != UnlockStatus::IsUnlocking || GetTimeTillUnlock() <= 0) return Promise<bool>::Resolved(false);
    return PayThen(config->unlockTimeReduction.price, GetTimeReductionDiscount(), [this] {
        state->unlockTimestamp = SaturatingAdd(state->unlockTimestamp, -config->unlockTimeReduction.seconds);
        // With an end of 1300 and a reduction of 60, the new end is 1240: at 1250 this unlocks at
        // once, at 1200 the wait goes on with 40 left.
        if (GetTimeTillUnlock() == 0) status.SetValue(UnlockStatus::JustUnlocked);
    });
}

}  // namespace qorvane::idle
