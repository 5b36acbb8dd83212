/*
 * Drives two scene buttons that wait for the App's modules, find their own one, subscribe to its
 * login event and then paint its current state. After that, clicks start asynchronous requests
 * whose answers repaint the button through the same few state methods. An answer may come after
 * the button is gone, so the callbacks go through a Ref. Both buttons share one helper for the
 * profile name, which also arrives late; a counter in each button decides whether it may still be
 * shown.
 */
#include "services/backend/ui/FacebookButtons.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "services/backend/social/IFacebookCloudAuthentication.h"
#include "services/backend/social/IFacebookProfile.h"
#include "services/backend/ui/AccountUi.h"
#include "ui/pools/AppLookups.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

using qorvane::core::FacebookProfile;

namespace {

// Rethrowing is the way to reach the text inside an exception_ptr. Anything not derived from
// std::exception gives an empty string.
std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "";
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

// "..." until the profile's name arrives, then the name; only while `request` is still the label's
// latest.
template <typename Button>
void ShowNameOf(Button* button, vantor::core::GenericText& label, unsigned& latest,
                const std::shared_ptr<FacebookProfile>& profile) {
    // Counted before the early returns, so an older pending name is dropped even when the new
    // profile has none to offer.
    const unsigned request = ++latest;
    if (!label.HasValue()) return;
    AccountUi::ShowName(label, "...");
    if (!profile || !profile->Name) return;
    platform::Ref<Button> self(button);
    profile->Name->Done([self, request, &label, &latest](const std::string& name) {
        // `label` and `latest` refer to the button's own members, so the Ref must be checked
        // first: the `&&` keeps `latest` from being read once the button is gone. For example, a
        // name asked for as request 1 is ignored if a logout has since moved the counter to 2.
        if (self.Get() && request == latest) AccountUi::ShowName(label, name);
    });
}

}  // namespace

// ---- the login button ----

void FacebookLoginButton::OnEnable() {
    if (facebook) return;
    platform::Ref<FacebookLoginButton> self(this);
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        if (FacebookLoginButton* button = self.Get()) button->Bind();
    });
}

void FacebookLoginButton::Bind() {
    // Several enablings before the modules are ready each queue a wait. The first to bind sets
    // `facebook`, and this check keeps the others from subscribing again.
    if (facebook) return;
    facebook = AccountUi::Module<qorvane::core::IFacebookProfile>();
    if (!facebook) return;
    platform::Ref<FacebookLoginButton> self(this);
    loginToken = facebook->OnLogin().Subscribe([self](std::shared_ptr<FacebookProfile> profile) {
        if (FacebookLoginButton* button = self.Get()) button->UpdateProfile(profile);
    });
    // A login may have happened before the subscription, so the current profile is read as well.
    if (auto profile = facebook->Profile())
        UpdateProfile(profile);
    else
        SetLoggedOut();
}

void FacebookLoginButton::OnDestroy() {
    if (facebook) facebook->OnLogin().Unsubscribe(loginToken);
}

void FacebookLoginButton::UpdateProfile(const std::shared_ptr<FacebookProfile>& profile) {
    SetActive(statusCheckmark, true);
    statusText.SetText(AccountUi::Text("#logout"));
    ShowNameOf(this, nameText, nameRequest, profile);
}

void FacebookLoginButton::SetLoggedOut() {
    // Raising the counter voids a name still on its way, which would otherwise fill the label
    // after the logout.
    ++nameRequest;
    AccountUi::ShowName(nameText, "");
    statusText.SetText(AccountUi::Text("#login"));
    SetActive(statusCheckmark, false);
}

void FacebookLoginButton::OnPointerClick(platform::ui::PointerEventData&) { Click(); }

void FacebookLoginButton::Click() {
    if (!facebook) return;
    if (facebook->Profile()) {
        // Only the login event is subscribed to, so the logged-out look is set here directly.
        facebook->Logout();
        SetLoggedOut();
        return;
    }
    platform::Ref<FacebookLoginButton> self(this);
    facebook->Login()
        ->Done([self](const qorvane::core::FacebookAuthResult& result) {
            FacebookLoginButton* button = self.Get();
            if (!button) return;
            // A success without a profile is treated as logged out, because there is nobody to
            // show.
            if (result.Success && result.Profile)
                button->UpdateProfile(result.Profile);
            else
                button->SetLoggedOut();
        })
        .Catch([self](const std::exception_ptr& e) {
            platform::Log::Exception(e);
            if (FacebookLoginButton* button = self.Get()) button->SetLoggedOut();
        });
}

void FacebookLoginButton::Describe(platform::json::RecordBuilder<FacebookLoginButton>& record) {
    record.Base<platform::Component>()
        .Field("statusText", &FacebookLoginButton::statusText)
        .Field("statusCheckmark", &FacebookLoginButton::statusCheckmark)
        .Field("nameText", &FacebookLoginButton::nameText);
}

// ---- the link button ----

void LinkFacebookButton::OnEnable() {
    if (facebook) return;
    platform::Ref<LinkFacebookButton> self(this);
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        if (LinkFacebookButton* button = self.Get()) button->Bind();
    });
}

void LinkFacebookButton::Bind() {
    if (facebook) return;
    facebook = AccountUi::Module<qorvane::core::IFacebookCloudAuthentication>();
    if (!facebook) {
        gameObject()->SetActive(false);
        return;
    }
    platform::Ref<LinkFacebookButton> self(this);
    // This event hands over no profile, so Refresh reads both the link state and the profile from
    // the module.
    loginToken = facebook->OnLogin().Subscribe([self] {
        if (LinkFacebookButton* button = self.Get()) button->Refresh();
    });
    Refresh();
}

void LinkFacebookButton::OnDestroy() {
    if (facebook) facebook->OnLogin().Unsubscribe(loginToken);
}

void LinkFacebookButton::Refresh() {
    SetLoading(false);
    if (facebook && facebook->IsLinked())
        SetLinked(facebook->Profile());
    else
        SetUnlinked();
}

// The loading state has no field of its own: it is read back from the icon that SetLoading
// switches. With no icon assigned it is false, so a click then goes straight on to a request.
bool LinkFacebookButton::Loading() const {
    platform::GameObject* icon = loadingIcon.Get();
    return icon && icon->activeSelf();
}

void LinkFacebookButton::SetLoading(bool loading) {
    SetActive(loadingIcon, loading);
    SetActive(contentRoot, !loading);
}

// A link request's answer comes here without passing through Refresh, so the loading look is
// dropped here too.
void LinkFacebookButton::SetLinked(const std::shared_ptr<FacebookProfile>& profile) {
    SetLoading(false);
    SetActive(statusCheckmark, true);
    statusText.SetText(AccountUi::Text("#unlink_account"));
    ShowNameOf(this, nameText, nameRequest, profile);
}

void LinkFacebookButton::SetUnlinked() {
    SetLoading(false);
    ++nameRequest;
    AccountUi::ShowName(nameText, "");
    statusText.SetText(AccountUi::Text("#link_account"));
    SetActive(statusCheckmark, false);
}

void LinkFacebookButton::ShowError(const std::string& errorKey) {
    // With no App or no windows manager the pop-up is skipped; Click's failure handler has logged
    // the exception by then.
    vantor::core::IApp* app = AccountUi::App();
    if (auto* windows = app ? app->Windows() : nullptr)
        windows->Show<vantor::utils::ui::PopUpWindow, std::string>(errorKey);
}

void LinkFacebookButton::OnPointerClick(platform::ui::PointerEventData&) { Click(); }

void LinkFacebookButton::Click() {
    if (Loading()) {
        SetLoading(false);
        return;
    }
    if (!facebook) return;
    // Set before the request starts, so that an answer delivered at once is not covered by the
    // loading look afterwards.
    SetLoading(true);
    platform::Ref<LinkFacebookButton> self(this);
    // Shared by linking and unlinking. A failure changes only the loading look, so the button
    // returns to the linked or unlinked state it showed before the click, and the exception's text
    // is passed on as the pop-up's key.
    auto failed = [self](const std::exception_ptr& e) {
        platform::Log::Exception(e);
        LinkFacebookButton* button = self.Get();
        if (!button) return;
        button->SetLoading(false);
        button->ShowError(MessageOf(e));
    };
    if (facebook->IsLinked()) {
        facebook->UnlinkAccount()
            ->Done([self] {
                if (LinkFacebookButton* button = self.Get()) button->SetUnlinked();
            })
            .Catch(failed);
    } else {
        facebook->LinkAccount()
            ->Done([self](const std::shared_ptr<FacebookProfile>& profile) {
                if (LinkFacebookButton* button = self.Get()) button->SetLinked(profile);
            })
            .Catch(failed);
    }
}

void LinkFacebookButton::Describe(platform::json::RecordBuilder<LinkFacebookButton>& record) {
    record.Base<platform::Component>()
        .Field("statusText", &LinkFacebookButton::statusText)
        .Field("loadingIcon", &LinkFacebookButton::loadingIcon)
        .Field("statusCheckmark", &LinkFacebookButton::statusCheckmark)
        .Field("contentRoot", &LinkFacebookButton::contentRoot)
        .Field("nameText", &LinkFacebookButton::nameText);
}

}  // namespace qorvane::utils::ui
