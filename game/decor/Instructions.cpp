/*
 * Drives the tutorial hint from events alone, with no per-frame work. Awake waits for the modules,
 * OnAppReady subscribes to level loads, and each load leads through the level's begin to its
 * piece, whose swipes restart the reminder wait. Every subscription has a token where 0 means not
 * subscribed, and DetachFromLevel must clear the level's tokens before another level is followed.
 */
#include "game/decor/Instructions.h"

#include "assets/values/BigNumberCodec.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Player.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ILevelContext.h"
#include "game/shell/ShellLookups.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace tessary::core {

using qorvane::hypercasual::ShellLookups;

void Instructions::Awake() {
    SetHintShown(false);
    // Callbacks capture a Ref rather than this, so one that arrives after the component is gone
    // finds null and does nothing.
    platform::Ref<Instructions> self(this);
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        if (Instructions* instructions = self.Get()) instructions->OnAppReady();
    });
}

void Instructions::OnAppReady() {
    // A nonzero token means the setup has already run; a second pass would subscribe twice.
    if (levelLoadedToken != 0) return;
    // A wait with nothing attached, so that the first swipe has one to cancel.
    if (vantor::core::ITimer* t = ShellLookups::Timer()) waitPromise = t->WaitFor(tutorialRemindTime);
    game = ShellLookups::Game();
    if (!game) return;
    // A level that is already current is taken up directly, without waiting for the next load
    // event.
    if (game->CurrentLevel()) HandleLevelLoaded();
    platform::Ref<Instructions> self(this);
    levelLoadedToken = game->OnLevelLoaded().Subscribe([self] {
        if (Instructions* instructions = self.Get()) instructions->HandleLevelLoaded();
    });
}

void Instructions::HandleLevelLoaded() {
    // Runs before the new level is even checked, so the handlers on the previous one go away also
    // when the current level is not a Level.
    DetachFromLevel();
    auto* loaded = game ? dynamic_cast<Level*>(game->CurrentLevel()) : nullptr;
    if (!loaded) return;
    level.Reset(loaded);
    platform::Ref<Instructions> self(this);
    beforeDisposeToken = loaded->OnBeforeDispose().Subscribe([self] {
        if (Instructions* instructions = self.Get()) instructions->HandleBeforeDispose();
    });
    // A level that already has its player counts as begun, so its begin event is not waited for.
    if (loaded->Player()) {
        HandleLevelBegun();
        return;
    }
    begunToken = loaded->OnBegun().Subscribe([self] {
        if (Instructions* instructions = self.Get()) instructions->HandleLevelBegun();
    });
}

void Instructions::HandleLevelBegun() {
    AttachToPiece();
    // Only level 1 shows the hint at its start; on later levels the piece is still followed, so
    // the reminder can appear after a swipe.
    if (game && game->CurrentLevelNumber() == 1) SetHintShown(true);
}

void Instructions::AttachToPiece() {
    Level* current = level.Get();
    // An already followed piece ends the call, which keeps one swipe subscription per level.
    if (!current || piece) return;
    platform::Ref<Instructions> self(this);
    if (Player* found = current->Player()) {
        // The piece is found, so the spawn event has done its work and must not call back again.
        if (spawnedToken != 0) current->OnPlayerSpawned.Unsubscribe(spawnedToken);
        spawnedToken = 0;
        piece.Reset(found);
        swipedToken = found->OnPlayerSwiped.Subscribe([self] {
            if (Instructions* instructions = self.Get()) instructions->HandlePlayerSwiped();
        });
        return;
    }
    // Already waiting for the spawn: a second subscription would overwrite the token and leave the
    // first one impossible to remove.
    if (spawnedToken != 0) return;
    spawnedToken = current->OnPlayerSpawned.Subscribe([self] {
        if (Instructions* instructions = self.Get()) instructions->AttachToPiece();
    });
}

void Instructions::HandlePlayerSwiped() {
    SetHintShown(false);
    timer = 0;
    vantor::core::ITimer* t = ShellLookups::Timer();
    if (!t) return;
    // A wait asked for in this same frame may not be cancellable yet and can still end: it then
    // only shows the hint once more, which the new wait would do anyway.
    t->Cancel(waitPromise);
    waitPromise = t->WaitFor(tutorialRemindTime);
    platform::Ref<Instructions> self(this);
    // With a remind time of 7, a swipe at second 10 sets the hint for second 17; another swipe at
    // 15 cancels that wait and moves it to 22.
    waitPromise->Done([self] {
        if (Instructions* instructions = self.Get()) instructions->SetHintShown(true);
    });
}

void Instructions::HandleBeforeDispose() { DetachFromLevel(); }

void Instructions::DetachFromLevel() {
    if (Level* current = level.Get()) {
        if (beforeDisposeToken != 0) current->OnBeforeDispose().Unsubscribe(beforeDisposeToken);
        if (begunToken != 0) current->OnBegun().Unsubscribe(begunToken);
        if (spawnedToken != 0) current->OnPlayerSpawned.Unsubscribe(spawnedToken);
    }
    // The piece has its own Ref and is checked apart from the level, since either may be gone
    // before the other.
    if (Player* followed = piece.Get(); followed && swipedToken != 0) followed->OnPlayerSwiped.Unsubscribe(swipedToken);
    beforeDisposeToken = begunToken = spawnedToken = swipedToken = 0;
    piece.Reset();
    level.Reset();
}

void Instructions::OnDestroy() {
    DetachFromLevel();
    if (game && levelLoadedToken != 0) game->OnLevelLoaded().Unsubscribe(levelLoadedToken);
    levelLoadedToken = 0;
}

void Instructions::SetHintShown(bool shown) {
    if (platform::GameObject* holder = instructionsHolder.Get()) holder->SetActive(shown);
}

void Instructions::Describe(platform::json::RecordBuilder<Instructions>& record) {
    record.Base<platform::Component>()
        .Field("instructionsHolder", &Instructions::instructionsHolder)
        .Field("tutorialRemindTime", &Instructions::tutorialRemindTime);
}

}  // namespace tessary::core
