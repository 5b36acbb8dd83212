/*
 * Animates a progress bar from one stored value. Update moves that value toward 1 and copies it to
 * the bar, so a progress set from outside appears at the next Update. Show and Hide switch the
 * object at once and return promises that are already resolved.
 */
#include "ui/widgets/LoadingScreen.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "ui/adapters/TargetFieldCodec.h"

namespace vantor::core {

IPromisePtr<> LoadingScreen::Show() {
    if (IProgressBar* bar = loadingBar.Value()) bar->SetUp(0.0f);
    gameObject()->SetActive(true);
    return Promise<>::Resolved();
}

IPromisePtr<> LoadingScreen::Hide() {
    gameObject()->SetActive(false);
    return Promise<>::Resolved();
}

void LoadingScreen::Update() {
    // A frame of 0.02 s adds 0.01, so an empty bar needs two seconds; MoveTowards stops at 1
    // without passing it.
    currentLoadingProgress =
        platform::Mathf::MoveTowards(currentLoadingProgress, 1.0f, 0.5f * platform::Time::deltaTime());
    if (IProgressBar* bar = loadingBar.Value()) bar->SetUp(currentLoadingProgress);
}

void LoadingScreen::Describe(platform::json::RecordBuilder<LoadingScreen>& record) {
    record.Base<platform::Component>()
        .Field("loadingBar", &LoadingScreen::loadingBar, WriteTargetField<ProgressBar>, ReadTargetField<ProgressBar>)
        .Field("versionText", &LoadingScreen::versionText, WriteTargetField<GenericText>, ReadTargetField<GenericText>);
}

}  // namespace vantor::core
