#pragma once
// The game-shell contract: the level sequence, its phases and the loading of scenes and levels.
#include <memory>
#include <string_view>

#include "assets/links/ViewLink.h"
#include "assets/values/IStatefulEvent.h"
#include "game/shell/HyperCasualGamePhase.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual::views {
class ILevelContext;
class SceneView;
}  // namespace qorvane::hypercasual::views

namespace qorvane::core {

class IHyperCasualGame : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IHyperCasualGame";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IHyperCasualGame>& record);

    // The loaded level instance; null before the first load (and after a failed one).
    virtual hypercasual::views::ILevelContext* CurrentLevel() const = 0;
    virtual vantor::core::IStatefulEvent<HyperCasualGamePhase>& CurrentPhase() = 0;

    virtual platform::Event<>& OnLevelLoaded() = 0;
    virtual platform::Event<>& OnLevelCompleted() = 0;
    virtual platform::Event<std::shared_ptr<vantor::core::ViewLink>>& OnSceneLoaded() = 0;

    virtual vantor::core::IPromisePtr<> LoadScene(std::shared_ptr<vantor::core::ViewLink> sceneLink) = 0;
    virtual vantor::core::IPromisePtr<> LoadActiveScene() = 0;
    virtual hypercasual::views::SceneView* ActiveScene() const = 0;
    virtual std::shared_ptr<vantor::core::ViewLink> ActiveSceneLink() const = 0;

    virtual vantor::core::IPromisePtr<> LoadLevel(int index) = 0;
    virtual vantor::core::IPromisePtr<> LoadCurrentLevel() = 0;
    virtual vantor::core::IPromisePtr<> CompleteLevel() = 0;
    virtual vantor::core::IPromisePtr<> BeginLevel() = 0;
    virtual vantor::core::IPromisePtr<> FailLevel() = 0;
    virtual vantor::core::IPromisePtr<> RestartLevel() = 0;
    virtual vantor::core::IPromisePtr<> SkipLevel() = 0;
    virtual void ProceedToNextLevel() = 0;
    virtual int CurrentLevelNumber() const = 0;
};

}  // namespace qorvane::core
