/*
 * Runs the season pass: it loads the config and saved state, counts points toward milestones and
 * hands out their rewards. Start joins the pieces, filling the observable values from the saved
 * state and then attaching listeners that copy later changes back into it. AddPoints therefore
 * only sets observables, while claims edit the state directly and save it. The season comes from
 * the config link on each request, and without one the queries give empty, false or -1 results.
 * The time limit texts at the end work with anything that implements ITimeLimit.
 */
#include "meta/seasonpass/SeasonPassManager.h"

#include <algorithm>
#include <chrono>

#include "assets/helpers/ExtensionMethods.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/save/ISaveStorage.h"
#include "economy/shop/IShopManager.h"
#include "kernel/app/IApp.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::seasonpass {

using vantor::core::IPromisePtr;
using vantor::core::Promise;
using ShopItemLink = core::shareddata::shop::ShopItemLink;

namespace {

bool Contains(const std::vector<int32_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

SeasonPassManager::SeasonPassManager(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}

SeasonPassManager::~SeasonPassManager() {
    *alive_ = false;
    // The shop and storage callbacks capture this without a weak guard, so they have to be removed
    // before the object goes away.
    if (shop_ && transactionToken_) shop_->OnTransactionCompleted().Unsubscribe(transactionToken_);
    if (registeredStorage_ && stateToken_) registeredStorage_->RemoveOnBeforeSave(stateToken_);
}

vantor::core::ISaveStorage* SeasonPassManager::Storage() const {
    // An override wins over the app's storage. The result may be null, and callers then carry on
    // without saving.
    if (storageOverride) return storageOverride;
    return app ? app->Storage<vantor::core::ISaveStorage>() : nullptr;
}

int64_t SeasonPassManager::Now() const {
    // The time comes from the injected function if there is one, then from the app's clock, and
    // last from the system clock as Unix seconds.
    if (now) return now();
    if (vantor::core::IClock* clock = app ? app->Clock() : nullptr) return clock->Now().Value();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

IPromisePtr<> SeasonPassManager::GetInitPromise() {
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive_;
    GetModuleConfigAsync<SeasonPassConfig>()
        ->Done([this, weak, result](const std::shared_ptr<SeasonPassConfig>& config) {
            if (weak.expired()) return;
            // Start runs before the promise resolves, so whoever waits for initialization finds
            // the state and observables filled. A config that fails to load rejects the promise,
            // and Start is not run.
            Start(config);
            result->Resolve();
        })
        .Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

void SeasonPassManager::Start(const std::shared_ptr<SeasonPassConfig>& config) {
    if (app) shop_ = app->GetModule<core::IShopManager>();
    if (shop_)
        transactionToken_ = shop_->OnTransactionCompleted().Subscribe(
            [this](const std::shared_ptr<ShopItemLink>& item, core::TransactionResult result) {
                OnTransactionCompleted(item, result == core::TransactionResult::Success);
            });
    config_ = config;

    if (vantor::core::ISaveStorage* storage = Storage()) {
        // The storage is remembered so that the destructor removes the callback from the same
        // object, even if Storage() would by then return another one.
        registeredStorage_ = storage;
        stateToken_ = storage->RegisterState<SeasonPassState>(state_, [this] { return state_; });
    }
    // Covers both a missing storage and one that left the state empty. A new state begins at
    // milestone 1, so the milestone with index 0 counts as reached from the start.
    if (!state_) state_ = std::make_shared<SeasonPassState>();

    // The saved value is set before the listener is attached, so restoring it does not write back
    // into the state.
    currentMilestone_.SetValue(state_->milestone);
    currentMilestone_.AddOnValueChanged([this](int value) { state_->milestone = value; });

    if (Season* season = CurrentSeason()) {
        // Index is not saved with the season, and GetMilestones and GetMilestone compare by it, so
        // it has to be filled in here first.
        for (size_t i = 0; i < season->milestones.size(); ++i) season->milestones[i].Index = static_cast<int32_t>(i);
        // Covers a pass bought in an earlier session; a purchase made from now on arrives through
        // the transaction event.
        if (shop_ && season->premiumPassOffer && shop_->IsPurchased(season->premiumPassOffer))
            premiumPassPurchased_.SetValue(true);
        isAvailable_.SetValue(true);
        // Past the last milestone there is no next target, so the last one is shown as full. With
        // 5 milestones (0 to 4) and a saved milestone of 5, a last target of 200 gives 200/200.
        // The lookup further down then finds nothing and leaves this value alone.
        if (!season->milestones.empty() && state_->milestone >= static_cast<int>(season->milestones.size())) {
            const int last = season->milestones.back().targetPoints;
            points_.SetValue({last, last});
        }
    } else {
        isAvailable_.SetValue(false);
    }
    if (const Milestone* milestone = FindMilestone(state_->milestone))
        points_.SetValue({state_->points, milestone->targetPoints});
    // Attached last on purpose: the full value shown for a finished season must not replace the
    // saved points.
    points_.AddOnValueChanged([this](const Points& value) { state_->points = value.first; });
}

void SeasonPassManager::OnTransactionCompleted(const std::shared_ptr<ShopItemLink>& item, bool success) {
    Season* season = CurrentSeason();
    if (!success || !season || !season->premiumPassOffer || !item) return;
    // Compares the links by value, since the shop may report the same item through a different
    // link object.
    if (*item == *season->premiumPassOffer) premiumPassPurchased_.SetValue(true);
}

Season* SeasonPassManager::CurrentSeason() const {
    std::shared_ptr<SeasonLink> link;
    if (!TryGetCurrentSeason(link)) return nullptr;
    // The raw pointer is not null here, because TryGetCurrentSeason has already checked the link's
    // value. Ownership stays with the link, so callers should not store it.
    return link->Value().get();
}

bool SeasonPassManager::TryGetCurrentSeason(std::shared_ptr<SeasonLink>& season) const {
    // Cleared first, so the caller never keeps an old season when the result is false.
    season.reset();
    if (!config_ || !config_->currentSeason || !config_->currentSeason->HasValue() || !config_->currentSeason->Value())
        return false;
    season = config_->currentSeason;
    return true;
}

const Milestone* SeasonPassManager::FindMilestone(int index) const {
    Season* season = CurrentSeason();
    // An index outside the list is a normal case that returns null; AddPoints relies on it to
    // notice the end of the season.
    if (!season || index < 0 || index >= static_cast<int>(season->milestones.size())) return nullptr;
    return &season->milestones[static_cast<size_t>(index)];
}

float SeasonPassManager::CurrentPointsProgress() const {
    const Points& value = points_.Value();
    return static_cast<float>(value.first) / static_cast<float>(value.second);
}

void SeasonPassManager::AddPoints(int amount) {
    Season* season = CurrentSeason();
    if (!season) return;  // nothing to count toward
    const int count = static_cast<int>(season->milestones.size());
    auto [total, target] = points_.Value();
    int current = currentMilestone_.Value();
    total += amount;
    // Take targets 0, 100, 150, 200 and a player at milestone 1 with 40 points. Adding 130 gives
    // 170; 100 is paid off, leaving 70/150 at milestone 2. Adding 500 instead gives 540, which
    // drops to 440 at milestone 2 and 290 at milestone 3, and then no milestone 4 exists.
    if (total >= target) {
        for (int i = current + 1;; ++i) {
            if (const Milestone* next = FindMilestone(i)) {
                total -= target;
                target = next->targetPoints;
                current = i;
                if (total < target) break;
            } else {
                // The end of the season: points beyond the last target are dropped and the bar
                // stays full, 200/200 in that example. The limit of count keeps later additions
                // from pushing the milestone past 4.
                total = target;
                current = std::min(i, count);
                break;
            }
        }
    }
    // The milestone is set before the points, so a listener on the points already sees the
    // milestone they belong to. Both reach the state through the listeners from Start; nothing is
    // saved at this point.
    if (current != currentMilestone_.Value()) currentMilestone_.SetValue(current);
    points_.SetValue({total, target});
}

bool SeasonPassManager::IsMilestoneRewardClaimed(int index, bool premium) const {
    // Free and premium claims are kept in separate lists, so claiming one side of a milestone
    // leaves the other open. Start must have run, since it makes sure the state exists.
    return Contains(premium ? state_->claimedPremiumMilestones : state_->claimedMilestones, index);
}

bool SeasonPassManager::IsMilestoneRewardAvailable(int index, bool premium) const {
    if (premium && !premiumPassPurchased_.Value()) return false;
    // The current milestone is still being worked on, so only those below it qualify: at milestone
    // 3, indexes 0 to 2 can be claimed.
    if (!CurrentSeason() || IsMilestoneRewardClaimed(index, premium) || index >= state_->milestone) return false;
    const Milestone* milestone = FindMilestone(index);
    if (!milestone) return false;
    // A milestone with nothing on the requested side is reported as unavailable, even when it has
    // been reached.
    return !(premium ? milestone->premiumRewards : milestone->freeRewards).empty();
}

IPromisePtr<ISeasonPass::RewardLinks> SeasonPassManager::ClaimMilestoneRewards(int index, bool premium) {
    using Result = Promise<RewardLinks>;
    if (IsMilestoneRewardClaimed(index, premium))
        return Result::Rejected(platform::MakeError<platform::InvalidOperationException>("Reward already claimed"));
    const Milestone* milestone = FindMilestone(index);
    if (!milestone)
        return Result::Rejected(platform::MakeError<platform::InvalidOperationException>(
            platform::Format("Cannot find milestone with index {0}", index)));

    RewardLinks links = premium ? milestone->premiumRewards : milestone->freeRewards;
    std::vector<IPromisePtr<>> loads;
    // Each reward's load is turned into a plain promise so that all can be awaited together.
    // Granting waits for every load, so one broken or unset link rejects the claim before any
    // reward is given.
    for (const auto& link : links) {
        auto loaded = Promise<>::Create();
        if (!link) {
            loaded->Reject(platform::MakeError<platform::NullReferenceException>("Reward link is not set"));
        } else {
            link->Load()
                ->Done([loaded](const std::shared_ptr<vantor::core::IReward>&) { loaded->Resolve(); })
                .Catch([loaded](const std::exception_ptr& error) { loaded->Reject(error); });
        }
        loads.push_back(loaded);
    }

    auto result = Result::Create();
    std::weak_ptr<bool> weak = alive_;
    Promise<>::All(loads)
        ->Done([this, weak, result, links, index, premium] {
            if (weak.expired()) return;
            // A second claim may have finished while this one was loading.
            if (IsMilestoneRewardClaimed(index, premium)) {
                result->Reject(platform::MakeError<platform::InvalidOperationException>("Reward already claimed"));
                return;
            }
            std::vector<IPromisePtr<>> grants;
            for (const auto& link : links) {
                auto settled = Promise<>::Create();
                auto reward = link->Value();
                if (!reward) {
                    settled->Resolve();
                } else {
                    // A grant counts as settled whether it succeeds or fails, so a failed one does
                    // not reject the claim, which is already recorded by then.
                    reward->AddReward(platform::Vector3())->Always([settled] { settled->Resolve(); });
                }
                grants.push_back(settled);
            }
            (premium ? state_->claimedPremiumMilestones : state_->claimedMilestones).push_back(index);
            // The claim is recorded and saved once the grants have been started, without waiting
            // for them to finish. A second claim made in the meantime is therefore rejected.
            if (vantor::core::ISaveStorage* storage = Storage()) storage->Save<SeasonPassState>(state_);
            // The caller gets the links only after all grants have settled.
            Promise<>::All(grants)->Done([result, links] { result->Resolve(links); });
        })
        .Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

int SeasonPassManager::MilestonesCount() const {
    Season* season = CurrentSeason();
    return season ? static_cast<int>(season->milestones.size()) : 0;
}

std::shared_ptr<ShopItemLink> SeasonPassManager::GetPremiumPassOffer() const {
    Season* season = CurrentSeason();
    return season ? season->premiumPassOffer : nullptr;
}

std::vector<std::pair<const Milestone*, float>> SeasonPassManager::GetMilestones() const {
    std::vector<std::pair<const Milestone*, float>> result;
    Season* season = CurrentSeason();
    if (!season) return result;
    for (const Milestone& milestone : season->milestones) {
        float progress = 0;
        // With milestone 2 current and 30 points of 120, indexes 0 and 1 give 1, index 2 gives
        // 0.25 and index 3 gives 0. The pointers refer into the season's own list.
        if (milestone.Index < state_->milestone)
            progress = 1;
        else if (milestone.Index == state_->milestone)
            progress = static_cast<float>(state_->points) / static_cast<float>(milestone.targetPoints);
        result.emplace_back(&milestone, progress);
    }
    return result;
}

std::pair<const Milestone*, float> SeasonPassManager::GetMilestone(int index) const {
    for (const auto& pair : GetMilestones())
        if (pair.first->Index == index) return pair;
    return {nullptr, 0.0f};
}

int64_t SeasonPassManager::TimeTillStart() const {
    Season* season = CurrentSeason();
    // -1 means there is no season, while 0 means it has already started. With a start of 1000 and
    // now at 940, the result is 60.
    if (!season) return -1;
    const int64_t current = Now();
    return current >= season->startTime ? 0 : season->startTime - current;
}

int64_t SeasonPassManager::TimeTillEnd() const {
    Season* season = CurrentSeason();
    if (!season) return -1;
    const int64_t current = Now();
    // Gives 0 at the exact end second and from then on, and -1 above when there is no season.
    return season->endTime < current ? 0 : season->endTime - current;
}

std::string TimeLimitExtensions::GetDescription(const ITimeLimit& timeLimit, const vantor::core::LocalizedText& local) {
    using vantor::core::ExtensionMethods;
    using vantor::core::FormatArguments;
    const int64_t tillStart = timeLimit.TimeTillStart();
    // The start is tested first, because before it the end lies ahead as well. Both 0 and -1 fall
    // through, so an ended season and a missing one get the same last text.
    if (tillStart > 0) return local("starts_in", FormatArguments{ExtensionMethods::ToDurationString(tillStart, local)});
    const int64_t tillEnd = timeLimit.TimeTillEnd();
    if (tillEnd > 0) return local("ends_in", FormatArguments{ExtensionMethods::ToDurationString(tillEnd, local)});
    return local("coming_soon", FormatArguments{});
}

std::string TimeLimitExtensions::GetDescription(const ITimeLimit& timeLimit) {
    auto localization = vantor::core::AppLookups::Localization();
    return GetDescription(timeLimit, [localization](std::string_view key, const vantor::core::FormatArguments& args) {
        // Without a localization module the bare key is returned, and the duration argument is
        // lost.
        return localization ? localization->GetText(key, args) : std::string(key);
    });
}

bool TimeLimitExtensions::IsComingSoon(const ITimeLimit& timeLimit) {
    // True in the same cases in which GetDescription picks "coming_soon": no season (-1 and -1),
    // or one that has ended (0 and 0).
    return timeLimit.TimeTillStart() <= 0 && timeLimit.TimeTillEnd() <= 0;
}

}  // namespace qorvane::seasonpass
