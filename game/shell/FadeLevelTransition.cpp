/*
 * Swaps one level for another behind the window manager's transition. DoLevelTransition hands the
 * App a cover promise and an action; the action disposes the previous level, waits a frame,
 * releases the old template and loads the new one. The returned promise carries the new level's
 * context, and the cover is resolved once loading has ended either way.
 */
#include "game/shell/FadeLevelTransition.h"

#include "game/shell/ShellLookups.h"
#include "kernel/promises/Promise.h"
#include "kernel/app/App.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::hypercasual::behaviours {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

FadeLevelTransition::~FadeLevelTransition() { *alive = false; }

// The own flag covers a level change even when there is no App; otherwise a transition of the
// windows counts too.
bool FadeLevelTransition::IsInTransition() const {
    if (isInTransition) return true;
    auto* app = vantor::core::App::Core();
    auto* windows = app ? app->Windows() : nullptr;
    return windows && windows->IsInTransition();
}

IPromisePtr<views::ILevelContext*> FadeLevelTransition::DoLevelTransition(
    views::ILevelContext* previousLevel, const std::shared_ptr<vantor::core::EngineComponentLink>& newLevel) {
    isInTransition = true;
    auto level = Promise<views::ILevelContext*>::Create();
    auto cover = Promise<>::Create();
    // The callbacks can outlive this component. They hold its flag only weakly and skip its fields
    // once it has expired, but still settle both promises.
    std::weak_ptr<bool> weak = alive;

    // Each way out of loadTemplate must end here; otherwise the cover stays unresolved and
    // isInTransition stays set.
    auto finish = [this, weak, cover] {
        cover->Resolve();
        if (!weak.expired()) isInTransition = false;
    };
    auto loadTemplate = [this, weak, level, newLevel, finish] {
        if (!weak.expired()) {
            // The previous level's copy is gone by now: its template is not needed any more.
            if (loadedLevel && loadedLevel != newLevel) loadedLevel->Release();
            loadedLevel = newLevel;
        }
        if (!newLevel) {
            level->Reject(platform::MakeError<platform::NullReferenceException>("Level link is not set"));
            finish();
            return;
        }
        newLevel->Load()
            ->Done([level, finish](platform::Component* root) {
                platform::GameObject* object = root ? root->gameObject() : nullptr;
                auto* context = object ? object->GetComponent<views::ILevelContext>() : nullptr;
                // A loaded root without a level context resolves with null instead of rejecting,
                // so the caller has to check the result.
                level->Resolve(context);
                finish();
            })
            .Catch([level, finish](const std::exception_ptr& e) {
                level->Reject(e);
                finish();
            });
    };
    auto afterDispose = [loadTemplate] {
        if (vantor::core::ITimer* timer = ShellLookups::Timer())
            timer->WaitForNextFrame()->Done(loadTemplate);
        else
            loadTemplate();
    };
    // previousLevel is a plain pointer used only when the action runs, so it must stay alive until
    // then.
    auto action = [previousLevel, afterDispose] {
        if (previousLevel)
            previousLevel->Dispose()->Done(afterDispose);
        else
            afterDispose();
    };

    if (auto* app = vantor::core::App::Core())
        app->MakeTransition(cover, action);
    else
        action();
    return level;
}

bool FadeLevelTransition::CanLoad(const vantor::core::EngineComponentLink& level) const {
    // Before the catalog is read nothing is known to be missing.
    const platform::AssetSystem* assets = platform::AssetSystem::Current();
    const platform::AssetCatalog* catalog = assets ? assets->catalog() : nullptr;
    // Says no only when a catalog is present and lacks the path.
    return !catalog || catalog->Find(level.GetPath()) != nullptr;
}

void FadeLevelTransition::Describe(platform::json::RecordBuilder<FadeLevelTransition>& record) {
    record.Base<platform::Component>();
}

}  // namespace qorvane::hypercasual::behaviours
