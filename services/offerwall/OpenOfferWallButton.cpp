/*
 * Drives the button that opens the offer wall. Start waits for the modules, Bind finds the offer
 * wall and follows its availability, Apply switches between the two looks, and OnClick opens the
 * wall. The callbacks hold a Ref and not `this`, so they do nothing once the button is gone.
 */
#include "services/offerwall/OpenOfferWallButton.h"

#include "kernel/app/App.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::offerwall {

std::function<std::shared_ptr<core::IOfferWall>()>& OpenOfferWallButton::Lookup() {
    // One static shared by every button; returning a reference lets a caller install its own
    // lookup.
    static std::function<std::shared_ptr<core::IOfferWall>()> lookup;
    return lookup;
}

void OpenOfferWallButton::Start() {
    platform::Ref<OpenOfferWallButton> self(this);
    openOfferButton.AddListener([self] {
        if (OpenOfferWallButton* button = self.Get()) button->OnClick();
    });
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        if (OpenOfferWallButton* button = self.Get()) button->Bind();
    });
}

void OpenOfferWallButton::Bind() {
    // An installed lookup has the last word: if it returns null, the App is not asked and the
    // button hides.
    if (Lookup()) {
        offerWall = Lookup()();
    } else if (vantor::core::IApp* app = vantor::core::App::Core()) {
        offerWall = app->GetModule<core::IOfferWall>();
    }
    if (!offerWall) {
        gameObject()->SetActive(false);
        return;
    }
    platform::Ref<OpenOfferWallButton> self(this);
    availability = offerWall->IsOfferAvailable().ConnectOnValueChanged([self](bool available) {
        if (OpenOfferWallButton* button = self.Get()) button->Apply(available);
    });
    // The connection reports changes, so the present value is applied once by hand; otherwise a
    // wall already held would not show.
    Apply(offerWall->IsOfferAvailable().Value());
}

void OpenOfferWallButton::Apply(bool available) {
    if (platform::GameObject* ready = readyState.Get()) ready->SetActive(available);
    if (platform::GameObject* loading = loadingState.Get()) loading->SetActive(!available);
}

void OpenOfferWallButton::OnClick() {
    if (!offerWall) return;
    platform::GameObject* ready = readyState.Get();
    // Without a ready object no click opens the wall, even when one is held.
    if (!ready || !ready->activeSelf() || !offerWall->IsOfferAvailable().Value()) return;
    offerWall->Show();
}

void OpenOfferWallButton::OnDestroy() { availability.Disconnect(); }

void OpenOfferWallButton::Describe(platform::json::RecordBuilder<OpenOfferWallButton>& record) {
    record.Base<platform::Component>()
        .Field("loadingState", &OpenOfferWallButton::loadingState)
        .Field("readyState", &OpenOfferWallButton::readyState)
        .Field("openOfferButton", &OpenOfferWallButton::openOfferButton);
}

}  // namespace qorvane::offerwall
