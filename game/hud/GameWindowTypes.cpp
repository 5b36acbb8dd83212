#include "game/hud/GameWindowTypes.h"

#include "assets/links/LinkTypes.h"
#include "game/hud/ElementsPopUpSequence.h"
#include "game/hud/GameHud.h"
#include "game/hud/LevelCompletedWindow.h"
#include "game/hud/LevelFailedWindow.h"
#include "game/hud/ProgressiveSkinUnlockerView.h"
#include "platform/json/RecordDescription.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"

namespace qorvane::hypercasual::ui {

void RegisterGameWindowTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<GameHud>()) return;
    using platform::json::RegisterRecord;
    using vantor::core::Window;
    RegisterRecord<GameHud>(registry)
        .Base<Window>()
        .Field("beginButton", &GameHud::beginButton)
        .Field("restartButton", &GameHud::restartButton)
        .Field("skipButton", &GameHud::skipButton)
        .Field("skipButtonAppearTime", &GameHud::skipButtonAppearTime)
        .Field("levelText", &GameHud::levelText)
        .Field("tutorial", &GameHud::tutorial);
    RegisterRecord<LevelCompletedWindow>(registry)
        .Base<Window>()
        .Field("coinBurstSound", &LevelCompletedWindow::coinBurstSound)
        .Field("fundsEmitterPoint", &LevelCompletedWindow::fundsEmitterPoint)
        .Field("showCollectedFundsEmitterAfterNextClick", &LevelCompletedWindow::showCollectedFundsEmitterAfterNextClick)
        .Field("nextLevelButton", &LevelCompletedWindow::nextLevelButton)
        .Field("showInterstitialAfterContinue", &LevelCompletedWindow::showInterstitialAfterContinue);
    RegisterRecord<LevelFailedWindow>(registry)
        .Base<Window>()
        .Field("restartButton", &LevelFailedWindow::restartButton)
        .Field("skipLevelButton", &LevelFailedWindow::skipLevelButton);
    RegisterRecord<ElementsPopUpSequence>(registry)
        .Base<platform::Component>()
        .Field("showWhenEnabled", &ElementsPopUpSequence::showWhenEnabled)
        .Field("findElementsInChildren", &ElementsPopUpSequence::findElementsInChildren)
        .Field("elements", &ElementsPopUpSequence::elements)
        .Field("minDelayBetweenElements", &ElementsPopUpSequence::minDelayBetweenElements)
        .Field("maxDelayBetweenElements", &ElementsPopUpSequence::maxDelayBetweenElements)
        .Field("startDelay", &ElementsPopUpSequence::startDelay)
        .Field("invertHideOrder", &ElementsPopUpSequence::invertHideOrder)
        .Field("showSpeedMultiplier", &ElementsPopUpSequence::showSpeedMultiplier)
        .Field("hideSpeedMultiplier", &ElementsPopUpSequence::hideSpeedMultiplier)
        .Field("appearDuration", &ElementsPopUpSequence::appearDuration);
    platform::json::DescribeRecord<ProgressiveSkinUnlockerView>(registry);
}

}  // namespace qorvane::hypercasual::ui
