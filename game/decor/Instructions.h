#pragma once
// The tutorial hint: shown when the first level begins, hidden by every swipe, and shown again
// `tutorialRemindTime` seconds (scaled) after the last swipe on any level, so an idle player is
// reminded how to play.
//
// The level's piece may not exist yet when the level reports its begin: the hint then waits for
// the level's piece-spawned event and only then listens to the piece's swipes.
//
// The reminder wait is not cancelled when a level is disposed: it may still show the hint later.
#include <memory>
#include <string_view>

#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {
class IHyperCasualGame;
}

namespace tessary::core {

class Level;
class Player;

class Instructions : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Tessary.Core.Instructions";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Instructions>& record);

    qorvane::core::IHyperCasualGame* game = nullptr;
    platform::Ref<platform::GameObject> instructionsHolder;
    float tutorialRemindTime = 7.0f;
    platform::Ref<Level> level;
    float timer = 0;
    vantor::core::IPromisePtr<> waitPromise;

    void HandleLevelLoaded();
    void HandleLevelBegun();
    void HandlePlayerSwiped();
    void HandleBeforeDispose();

    // The piece whose swipes are followed now (none before it was found).
    Player* FollowedPiece() const { return piece.Get(); }

    void Awake() override;
    void OnDestroy() override;

protected:
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnAppReady();
    // Follows the level's piece now, or once the level has spawned it.
    void AttachToPiece();
    void DetachFromLevel();
    void SetHintShown(bool shown);

    platform::Ref<Player> piece;
    platform::SubscriptionToken levelLoadedToken = 0;
    platform::SubscriptionToken beforeDisposeToken = 0;
    platform::SubscriptionToken begunToken = 0;
    platform::SubscriptionToken spawnedToken = 0;
    platform::SubscriptionToken swipedToken = 0;
};

}  // namespace tessary::core
