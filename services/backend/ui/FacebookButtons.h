#pragma once
// The social account's two scene buttons.
//
// FacebookLoginButton logs in to and out of the social network (IFacebookProfile). LinkFacebookButton
// links the social account to the backend account or unlinks it (IFacebookCloudAuthentication),
// with a loading look while a request runs; a click while loading only drops the loading look (the
// request goes on and its answer still updates the button). Both find their module once the App's
// modules are initialised; without it the login button stays as the template made it and ignores
// clicks, and the link button hides itself. Until a module is found, every enabling looks again.
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"
#include "services/backend/social/FacebookTypes.h"
#include "ui/adapters/GenericText.h"

namespace qorvane::core {
class IFacebookProfile;
class IFacebookCloudAuthentication;
}  // namespace qorvane::core

namespace qorvane::utils::ui {

class FacebookLoginButton : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.FacebookLoginButton";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static void Describe(platform::json::RecordBuilder<FacebookLoginButton>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    void OnEnable() override;
    void OnDestroy() override;
    void OnPointerClick(platform::ui::PointerEventData& eventData) override;
    void Click();

    void UpdateProfile(const std::shared_ptr<qorvane::core::FacebookProfile>& profile);
    void SetLoggedOut();
    const std::shared_ptr<qorvane::core::IFacebookProfile>& Facebook() const { return facebook; }

    vantor::core::GenericText statusText;
    platform::Ref<platform::GameObject> statusCheckmark;
    vantor::core::GenericText nameText;

private:
    void Bind();
    std::shared_ptr<qorvane::core::IFacebookProfile> facebook;
    platform::SubscriptionToken loginToken = 0;
    unsigned nameRequest = 0;
};

class LinkFacebookButton : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.LinkFacebookButton";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static void Describe(platform::json::RecordBuilder<LinkFacebookButton>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    void OnEnable() override;
    void OnDestroy() override;
    void OnPointerClick(platform::ui::PointerEventData& eventData) override;
    void Click();

    void Refresh();
    void SetLoading(bool loading);
    void SetLinked(const std::shared_ptr<qorvane::core::FacebookProfile>& profile);
    void SetUnlinked();
    void ShowError(const std::string& errorKey);
    bool Loading() const;
    const std::shared_ptr<qorvane::core::IFacebookCloudAuthentication>& Facebook() const { return facebook; }

    vantor::core::GenericText statusText;
    platform::Ref<platform::GameObject> loadingIcon;
    platform::Ref<platform::GameObject> statusCheckmark;
    platform::Ref<platform::GameObject> contentRoot;
    vantor::core::GenericText nameText;

private:
    void Bind();
    std::shared_ptr<qorvane::core::IFacebookCloudAuthentication> facebook;
    platform::SubscriptionToken loginToken = 0;
    unsigned nameRequest = 0;
};

}  // namespace qorvane::utils::ui
