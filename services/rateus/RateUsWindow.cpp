/*
 * Connects the buttons to their reactions when the window is initialised. A star press reaches the
 * manager through `onGameRated`, may open the store page through the helpers the manager has set,
 * and ends by hiding the window, while "not now" only hides it.
 */
#include "services/rateus/RateUsWindow.h"

#include "platform/base/Log.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"

namespace qorvane::rateus {

void RateUsWindow::Describe(platform::json::RecordBuilder<RateUsWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("nonRatingStars", &RateUsWindow::nonRatingStars)
        .Field("ratingStars", &RateUsWindow::ratingStars)
        .Field("notDecidedButton", &RateUsWindow::notDecidedButton);
}

// Meant to run once per window: a second call would add a second handler to each button.
void RateUsWindow::Init(vantor::core::WindowsManager* manager) {
    Window::Init(manager);
    // The handlers hold a Ref instead of `this` and do nothing when it gives null.
    platform::Ref<RateUsWindow> self(this);
    for (auto& star : nonRatingStars)
        if (platform::ui::Button* button = star.Get())
            button->onClick.Subscribe([self] {
                if (RateUsWindow* w = self.Get()) w->ShowRatedPopup();
            });
    for (auto& star : ratingStars)
        if (platform::ui::Button* button = star.Get())
            button->onClick.Subscribe([self] {
                if (RateUsWindow* w = self.Get()) w->RedirectToStorePage();
            });
    if (platform::ui::Button* button = notDecidedButton.Get())
        button->onClick.Subscribe([self] {
            if (RateUsWindow* w = self.Get()) w->Hide();
        });
}

void RateUsWindow::ShowRatedPopup() {
    // Raised before Hide, because the manager drops its subscription when the window is hidden and
    // would miss a later event.
    onGameRated.Raise();
    Hide();
}

void RateUsWindow::RedirectToStorePage() {
    // Raised before the platform check, so the press counts as a rating even where no store page
    // can be opened.
    onGameRated.Raise();
    if (platformInfo && platformInfo->Platform() == RuntimePlatform::Android) {
        const std::string url = StoreDetailsUrl(storeHost, platformInfo->ApplicationIdentifier());
        if (urlOpener)
            urlOpener->Open(url);
        else
            platform::Log::Error("No way to open " + url);
    } else {
        platform::Log::Error("Platform not supported");
    }
    Hide();
}

}  // namespace qorvane::rateus
