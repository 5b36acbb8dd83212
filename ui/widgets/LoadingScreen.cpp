#include "ui/widgets/LoadingScreen.h"

#include "kernel/promises/Promise.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"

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
    currentLoadingProgress =
        platform::Mathf::MoveTowards(currentLoadingProgress, 1.0f, 0.5f * platform::Time::deltaTime());
    if (IProgressBar* bar = loadingBar.Value()) bar->SetUp(currentLoadingProgress);
}

}  // namespace vantor::core
