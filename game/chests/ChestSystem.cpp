/*
 * Runs a visit to the chest room, from the key check to the hidden window, and grants the rewards
 * in between. Handle clears the records of the last visit and copies the preset to use; GetChests,
 * GetReward and OpenChest then work on that copy, so they need Handle to have run first. Keys come
 * from one funds source, which OpenChest draws on and EarnKeysForAd fills. Promise callbacks hold
 * a weak pointer to `alive`, which expires with the component, and test it before they touch
 * members.
 */
#include "game/chests/ChestSystem.h"

#include "assets/save/ISaveStorage.h"
#include "economy/core/IFundsSource.h"
#include "game/chests/ChestsWindow.h"
#include "game/shell/ShellLookups.h"
#include "kernel/app/App.h"
#include "kernel/promises/Promise.h"
#include "meta/progress/IProgressTracker.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "services/ads/IAdsWrapper.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::hypercasual::behaviours {

using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::RewardLink;

namespace {
std::exception_ptr Invalid(const std::string& message) {
    return std::make_exception_ptr(platform::InvalidOperationException(message));
}
}  // namespace

void ChestSystem::EnsureState() {
    if (state) return;
    if (vantor::core::ISaveStorage* storage = ShellLookups::Storage()) {
        std::weak_ptr<bool> weak = alive;
        // The storage may call this getter after the component is gone, so it gives null once
        // `alive` has expired.
        storage->RegisterState<ChestSystemState>(
            state, [this, weak] { return weak.expired() ? std::shared_ptr<ChestSystemState>() : state; });
        // Registering may leave `state` empty; the count of visits then starts at 0.
        if (!state) state = std::make_shared<ChestSystemState>();
    } else {
        state = std::make_shared<ChestSystemState>();
    }
    // Handle casts this index to size_t, where a negative saved value would become a huge one and
    // read far outside `presets`.
    if (state->currentPreset < 0) state->currentPreset = 0;
}

std::shared_ptr<qorvane::core::IFundsSource> ChestSystem::Keys() const {
    return keys && keys->HasValue() ? keys->Value() : nullptr;
}

int ChestSystem::KeyBalance() const {
    auto source = Keys();
    if (!source) return 0;
    const BigNumber amount = source->Amount().Value();
    // Both bounds are applied before the text conversion, so std::stoi cannot overflow: a balance
    // of 2500000 reads as 1000000 and one of -4 as 0.
    if (amount <= BigNumber(0)) return 0;
    if (amount >= BigNumber(1000000)) return 1000000;
    return static_cast<int>(std::stoi(amount.ToDecimalString()));
}

int ChestSystem::ClosedChestsLeft() const {
    // A chest whose grant is still running counts as closed: with 9 chests, 4 rewarded and 1 being
    // opened, the result is 5.
    return static_cast<int>(currentPreset.possibleRewards.size()) - static_cast<int>(rewardedItems.size());
}

IPromisePtr<> ChestSystem::Handle() {
    EnsureState();
    // With too few keys the step ends before the visit is counted, so the same preset waits for
    // the next time.
    if (KeyBalance() < minKeyAmountToDisplayWindow) return Promise<>::Resolved();
    // Chest indexes start at 0 in each preset, so records left from the last visit would show new
    // chests as opened.
    rewardedItems.clear();
    opening.clear();
    granted.clear();
    const int index = state->currentPreset;
    // With 3 presets, counts 0, 1 and 2 pick presets[0] to presets[2], and 3 or more picks the
    // fallback. It is a copy, so raising the count later does not change the open room.
    currentPreset = index < static_cast<int>(presets.size()) ? presets[static_cast<size_t>(index)] : fallbackPreset;

    vantor::core::IWindowsManager* windows = vantor::core::IWindowsManager::OrAppWindows(windowsManager);
    if (!windows) {
        platform::Log::Error("Cannot show the chest room: no windows manager");
        return Promise<>::Resolved();
    }
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    windows->Show<hypercasual::ui::ChestsWindow>(platform::Ref<ChestSystem>(this))
        ->Done([this, weak, result](hypercasual::ui::ChestsWindow* window) {
            // Counted when the show completes, even if it gave no window. A show that fails leaves
            // the count as it was.
            if (!weak.expired()) ++state->currentPreset;
            if (!window) {
                result->Resolve();
                return;
            }
            // Always, so the step ends however the hide promise settles.
            window->HidePromise()->Always([result] { result->Resolve(); });
        })
        .Catch([result](const std::exception_ptr& e) {
            // A failed show is logged and the step still resolves, so the end-level sequence is
            // not handed an error by the chest room.
            platform::Log::Exception(e);
            result->Resolve();
        });
    return result;
}

bool ChestSystem::SameLink(const std::shared_ptr<RewardLink>& a, const std::shared_ptr<RewardLink>& b) {
    // Two missing links are the same, and a missing one never matches a present one. Otherwise the
    // paths decide, so separate link objects with equal paths match.
    if (!a || !b) return !a && !b;
    return a->GetPath() == b->GetPath();
}

std::shared_ptr<RewardLink> ChestSystem::GetReward(int index) {
    // Comes before the availability test below, because a reward may stop being available after
    // its grant and the opened chest would then switch to the fallback.
    if (auto found = granted.find(index); found != granted.end()) return found->second;
    if (index < 0 || index >= static_cast<int>(currentPreset.possibleRewards.size())) return fallbackReward;
    const auto& reward = currentPreset.possibleRewards[static_cast<size_t>(index)].reward;
    if (reward && reward->HasValue()) {
        auto value = reward->Value();
        if (value && value->IsAvailable()) return reward;
    }
    return fallbackReward;
}

// The first chest marked isBest decides. Its link is returned without the availability test that
// GetReward makes.
std::shared_ptr<RewardLink> ChestSystem::GetBestReward() {
    for (const auto& chest : currentPreset.possibleRewards)
        if (chest.isBest) return chest.reward;
    return fallbackReward;
}

std::vector<ChestSystem::Chest> ChestSystem::GetChests() {
    std::vector<Chest> chests;
    auto best = GetBestReward();
    for (int i = 0; i < static_cast<int>(currentPreset.possibleRewards.size()); ++i) {
        Chest chest;
        chest.opened = IsRewarded(i);
        chest.reward = GetReward(i);
        chest.index = i;
        // Compares the reward shown, not the preset's flag: a best chest that shows a different
        // fallback loses the mark, and two chests with the same reward path both get it.
        chest.isBest = SameLink(chest.reward, best);
        chests.push_back(std::move(chest));
    }
    return chests;
}

IPromisePtr<> ChestSystem::EarnKeysForAd() {
    auto ads = ShellLookups::Ads();
    // A missing ads module, an unfinished ad and an ad error all reject with the same message, so
    // the window has one case to handle.
    if (!ads) return Promise<>::Rejected(Invalid("Reward wasn't received"));
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    ads->ShowRewardedAd(std::string("get_chest_keys"), true)
        ->Done([this, weak, result](bool watched) {
            if (!watched || weak.expired()) {
                result->Reject(Invalid("Reward wasn't received"));
                return;
            }
            if (auto source = Keys()) source->Add(BigNumber(keysForRewardedAd));
            result->Resolve();
        })
        .Catch([result](const std::exception_ptr&) { result->Reject(Invalid("Reward wasn't received")); });
    return result;
}

// Takes a key, loads the reward, grants it and only then records the chest as rewarded. The early
// tests reject before anything is reserved or withdrawn, so they have nothing to undo.
IPromisePtr<> ChestSystem::OpenChest(int chestIndex, platform::Vector3 chestPosition) {
    if (IsRewarded(chestIndex) || opening.count(chestIndex)) return Promise<>::Rejected(Invalid("Already rewarded"));
    auto source = Keys();
    if (!source || KeyBalance() < 1) return Promise<>::Rejected(Invalid("No keys left"));
    // Reserved before the withdrawal starts, so a second call made while it is pending is rejected
    // and takes no second key.
    opening.insert(chestIndex);
    // Chosen once, so the reward that is granted and the one kept in `granted` are the same even
    // if availability changes meanwhile.
    auto reward = GetReward(chestIndex);
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    // A failed grant gives the key back and leaves the chest closed.
    auto fail = [this, weak, result, source, chestIndex](const std::exception_ptr& e) {
        if (!weak.expired()) opening.erase(chestIndex);
        // Uses the captured source and not a member, so it works even when the component is gone.
        source->Add(BigNumber(1));
        result->Reject(e);
    };
    source->Withdraw(BigNumber(1))
        ->Done([this, weak, result, reward, chestIndex, chestPosition, fail](bool taken) {
            if (weak.expired()) return;
            if (!taken) {
                // No key was taken here, so the index is freed without going through `fail`, which
                // would add one.
                opening.erase(chestIndex);
                result->Reject(Invalid("No keys left"));
                return;
            }
            if (!reward) {
                fail(Invalid("Chest " + std::to_string(chestIndex) + " has no reward"));
                return;
            }
            reward->Load()
                ->Done([this, weak, result, reward, chestIndex, chestPosition,
                        fail](const std::shared_ptr<vantor::core::IReward>& value) {
                    if (weak.expired()) return;
                    if (!value) {
                        fail(Invalid("Cannot load reward: " + reward->GetPath()));
                        return;
                    }
                    value->AddReward(chestPosition)
                        ->Done([this, weak, result, reward, chestIndex] {
                            if (weak.expired()) return;
                            opening.erase(chestIndex);
                            rewardedItems.insert(chestIndex);
                            granted[chestIndex] = reward;
                            // Tested after the insert above, so the last chest counts itself: with
                            // 9 chests, the ninth grant brings ClosedChestsLeft from 1 to 0.
                            if (incrementQuestOnAllChestsOpen && ClosedChestsLeft() == 0) CountAllChestsQuest();
                            result->Resolve();
                        })
                        .Catch(fail);
                })
                .Catch(fail);
        })
        .Catch([this, weak, result, chestIndex](const std::exception_ptr& e) {
            // Frees the index but adds no key, unlike `fail`, which serves the steps after a key
            // was taken.
            if (!weak.expired()) opening.erase(chestIndex);
            result->Reject(e);
        });
    return result;
}

void ChestSystem::CountAllChestsQuest() {
    std::shared_ptr<progresstracker::IProgressTracker> target = tracker;
    if (!target)
        if (vantor::core::App* app = vantor::core::App::Core())
            target = app->GetModule<progresstracker::IProgressTracker>();
    if (!target) return;
    // A local copy, because the callback may run after the component is gone. A failed count is
    // only logged, and the chest stays opened.
    const std::string id = openAllChestsQuestsId;
    target->IncrementQuest(id, 1)->Catch([id](const std::exception_ptr& e) {
        platform::Log::Warning("The quest " + id + " was not counted: " + platform::MessageOf(e));
    });
}

void ChestSystem::ChestReward::Describe(platform::json::RecordBuilder<ChestReward>& record) {
    record.Field("reward", &ChestReward::reward).Field("isBest", &ChestReward::isBest);
}

void ChestSystem::ChestsPreset::Describe(platform::json::RecordBuilder<ChestsPreset>& record) {
    record.Field("possibleRewards", &ChestsPreset::possibleRewards);
}

void ChestSystem::ChestSystemState::Describe(platform::json::RecordBuilder<ChestSystemState>& record) {
    record.Field("currentPreset", &ChestSystemState::currentPreset);
}

void ChestSystem::Describe(platform::json::RecordBuilder<ChestSystem>& record) {
    // Only the settings are described. The preset in use and the sets of opened chests last for a
    // visit, and `state` is saved through the storage instead.
    record.Base<platform::Component>()
        .Field("keys", &ChestSystem::keys)
        .Field("presets", &ChestSystem::presets)
        .Field("fallbackPreset", &ChestSystem::fallbackPreset)
        .Field("fallbackReward", &ChestSystem::fallbackReward)
        .Field("minKeyAmountToDisplayWindow", &ChestSystem::minKeyAmountToDisplayWindow)
        .Field("keysForRewardedAd", &ChestSystem::keysForRewardedAd)
        .Field("incrementQuestOnAllChestsOpen", &ChestSystem::incrementQuestOnAllChestsOpen)
        .Field("openAllChestsQuestsId", &ChestSystem::openAllChestsQuestsId);
}

}  // namespace qorvane::hypercasual::behaviours
