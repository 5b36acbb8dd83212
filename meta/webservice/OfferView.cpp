/*
 * Fills the row's widgets from one offer record and passes the player's button presses to the
 * offer wall module. OnSetUp is the centre: it paints the config fields, asks the wall for the
 * status and hands it to ShowStatus, which decides what is visible. Accept and ClaimReward call
 * the wall and then run OnSetUp again on the stored Value, so the row follows the wall's answer.
 * Between OnEnable and OnDisable a clock tick rewrites the timer text. Callbacks that may come
 * late hold a weak pointer to alive_ and leave the row alone once it has been freed.
 */
#include "meta/webservice/OfferView.h"

#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"

#include <algorithm>
#include <cctype>

#include "assets/helpers/ExtensionMethods.h"
#include "assets/net/INetworkManager.h"
#include "economy/core/EconomyLookups.h"
#include "kernel/app/IApp.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/json/RecordBuilder.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/toolkit/DownloadabeRawImage.h"
#include "ui/widgets/AsyncButton.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::ombrix {

using shareddata::offerwall::OfferStatus;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

// Binds record names to members. defaultIcon and offerWall are not listed, so they are not part of
// the record and have to be set in code.
void OfferView::Describe(platform::json::RecordBuilder<OfferView>& record) {
    record.Base<vantor::utils::ui::Element>()
        .Field("icon", &OfferView::icon)
        .Field("titleText", &OfferView::titleText)
        .Field("descriptionText", &OfferView::descriptionText)
        .Field("rewardText", &OfferView::rewardText)
        .Field("timerText", &OfferView::timerText)
        .Field("acceptButton", &OfferView::acceptButton)
        .Field("claimRewardButton", &OfferView::claimRewardButton)
        .Field("statusText", &OfferView::statusText)
        .Field("completedState", &OfferView::completedState)
        .Field("gameIconButton", &OfferView::gameIconButton);
}

bool OfferView::IsWebAddress(std::string_view url) {
    // The scheme must be passed in lower case, because only the address side is lowered before
    // comparing.
    auto startsWith = [url](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("https://") || startsWith("http://");
}

// Each button is optional. The two async buttons receive the promise that their action returns,
// while the icon button is a plain listener with no result to wait for.
void OfferView::Init() {
    std::weak_ptr<bool> weak = alive_;
    if (acceptButton) acceptButton->Init([this] { return Accept(); });
    if (claimRewardButton) claimRewardButton->Init([this] { return ClaimReward(); });
    gameIconButton.AddListener([this, weak] {
        if (!weak.expired()) OpenStorePage();
    });
}

// An empty address is an ordinary case and returns silently. A refused one is logged by offer id,
// without the address itself.
void OfferView::OpenStorePage() {
    const std::string& url = Value.config.storeUrl;
    if (url.empty()) return;
    if (!IsWebAddress(url)) {
        platform::Log::Warning("Offer " + Value.config.id + ": store address ignored (not http or https)");
        return;
    }
    platform::device::UrlOpener::OpenURL(url);
}

void OfferView::OnSetUp(const shareddata::offerwall::OfferData& value) {
    // Looked up on the first set-up that finds it and then kept, so a wall assigned beforehand is
    // used as it is.
    if (!offerWall) offerWall = core::EconomyLookups::Module<shareddata::offerwall::ICustomOfferWall>();
    if (icon) {
        // Set before SetUp so the picture to fall back on is already in place when there is no
        // download to show.
        icon->fallbackTexture = defaultIcon;
        const std::string& url = value.config.iconUrl;
        vantor::core::IApp* app = core::EconomyLookups::App();
        auto* net = app ? app->Net<vantor::core::INetworkManager>() : nullptr;
        if (url.empty() || !net) {
            icon->SetUp(nullptr);
        } else if (!IsWebAddress(url)) {
            platform::Log::Warning("Offer " + value.config.id + ": icon address ignored (not http or https)");
            icon->SetUp(nullptr);
        } else {
            icon->SetUp(net->DownloadImage(url));
        }
    }
    titleText.SetText(value.config.title);
    descriptionText.SetText(value.config.desc);
    rewardText.SetText(std::to_string(value.config.reward));
    // Without a wall the status is unknown, and the status text and buttons stay as they were.
    if (offerWall) ShowStatus(offerWall->GetStatus(value));
    // Reads the stored Value, not the parameter, so both must describe the same offer by this
    // point.
    RefreshTimer();
}

// Maps a status to one text and four visibility flags, then applies them all, so nothing from the
// previous status stays visible by accident. RewardAvailable, for example, gives "COMPLETED" with
// just the claim button shown, while the status named Completed gives "REWARDED" with the
// completed marker.
void OfferView::ShowStatus(OfferStatus status) {
    struct Look {
        const char* text;
        bool accept, claim, completed, timer;
    };
    Look look{nullptr, false, false, false, false};
    switch (status) {
        case OfferStatus::Available: look = {"AVAILABLE", true, false, false, false}; break;
        case OfferStatus::InProgress: look = {"IN PROGRESS", false, false, false, true}; break;
        case OfferStatus::Expired: look = {"EXPIRED", false, false, false, false}; break;
        case OfferStatus::RewardAvailable: look = {"COMPLETED", false, true, false, false}; break;
        case OfferStatus::Completed: look = {"REWARDED", false, false, true, false}; break;
        // Keeps the all-false look: buttons, marker and timer are hidden, and the null text leaves
        // the status label unchanged.
        case OfferStatus::Deleted: break;
    }
    if (look.text) statusText.SetText(look.text);
    if (acceptButton) acceptButton->gameObject()->SetActive(look.accept);
    if (claimRewardButton) claimRewardButton->gameObject()->SetActive(look.claim);
    if (completedState) completedState->SetActive(look.completed);
    timerText.SetActive(look.timer);
}

// Changes the text and nothing else; visibility belongs to ShowStatus. An offer with hoursLimit 0
// has no limit to count down, and a time left of zero or less has run out, so both give an empty
// text.
void OfferView::RefreshTimer() {
    if (!offerWall) return;
    const vantor::core::Duration left = offerWall->GetTimeLeft(Value);
    if (Value.config.hoursLimit <= 0 || left.Ticks() <= 0)
        timerText.SetText("");
    else
        timerText.SetText(vantor::core::ExtensionMethods::ToTimerString(left));
}

void OfferView::OnEnable() {
    std::weak_ptr<bool> weak = alive_;
    // The token is needed to unregister. Enabling twice without a disable between would overwrite
    // it and leave the first handler registered.
    tickToken_ = core::EconomyLookups::AddOnClockTick([this, weak](int64_t) {
        if (!weak.expired()) RefreshTimer();
    });
}

void OfferView::OnDisable() {
    if (tickToken_) core::EconomyLookups::RemoveOnClockTick(tickToken_);
    // Zero means not registered, so a repeated disable does nothing.
    tickToken_ = 0;
}

// The returned promise resolves on success, on failure and without a wall, so the caller cannot
// tell these apart from it. The player learns of a failure through the popup.
IPromisePtr<> OfferView::Accept() {
    auto done = Promise<>::Create();
    if (!offerWall) {
        done->Resolve();
        return done;
    }
    std::weak_ptr<bool> weak = alive_;
    offerWall->AcceptOffer(Value.config)
        ->Done([this, weak, done](const shareddata::offerwall::OfferData&) {
            if (!weak.expired()) OnSetUp(Value);
            done->Resolve();
        })
        .Catch([this, weak, done](const std::exception_ptr&) {
            if (!weak.expired()) {
                // Repaints after a failure too, so the buttons match what the wall now reports.
                OnSetUp(Value);
                vantor::core::IApp* app = core::EconomyLookups::App();
                if (auto* windows = app ? app->Windows<vantor::core::IWindowsManager>() : nullptr)
                    windows->Show<vantor::utils::ui::PopUpWindow, std::string>(std::string("generic_error"));
            }
            // Outside the weak check on purpose: whoever waits on the promise is released even if
            // the row is gone.
            done->Resolve();
        });
    return done;
}

// Success and failure are handled alike: the row is repainted from the wall's status and no popup
// is shown.
IPromisePtr<> OfferView::ClaimReward() {
    auto done = Promise<>::Create();
    if (!offerWall) {
        done->Resolve();
        return done;
    }
    std::weak_ptr<bool> weak = alive_;
    offerWall->ClaimOfferReward(Value.config)->Always([this, weak, done](const auto&) {
        if (!weak.expired()) OnSetUp(Value);
        done->Resolve();
    });
    return done;
}

}  // namespace qorvane::ombrix
