#pragma once
// The privacy-consent gate asked before the first backend login. Consent is kept in the device's
// preference store as "privacy_policy_accepted" = 1 and never cleared. Comply() resolves what the
// player answered: true once accepted (or when the gate is off or consent was given before), false
// when the consent window answers false, in which case the app quits.
//
// The consent window is shown without its close button, so the gate can end only by an answer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/toolkit/PrivacyPolicyWindow.h"

namespace qorvane::playfab {

class IPrivacyPolicyProvider : public virtual vantor::core::IModule {
public:
    static void Describe(platform::json::RecordBuilder<IPrivacyPolicyProvider>& record);

    virtual bool IsInCompliance() const = 0;
    virtual vantor::core::IPromisePtr<bool> Comply() = 0;
};

class PrivacyPolicyConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PrivacyPolicyConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<PrivacyPolicyConfig>& record);

    bool showOnLoad = true;
    std::string privacyLink = "https://tessary.example/privacy";
    std::string termsOfServiceLink = "https://tessary.example/terms-and-conditions";
    std::string localizationKey = "privacy_policy_message";
    bool enableToggleByDefault = true;
};

class PrivacyPolicyProvider : public vantor::core::Module, public IPrivacyPolicyProvider {
public:
    static void Describe(platform::json::RecordBuilder<PrivacyPolicyProvider>& record);
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PrivacyPolicyProvider";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static constexpr const char* PRIVACY_POLICY_ACCEPTED_KEY = "privacy_policy_accepted";

    using Args = qorvane::utils::ui::PrivacyPolicyWindowArgs;
    // Shows the consent window and answers its result.
    using Prompt = std::function<vantor::core::IPromisePtr<bool>(const Args&)>;

    using Module::Module;

    bool IsInCompliance() const override;
    vantor::core::IPromisePtr<bool> Comply() override;

    // Replaces the windows module's consent window (tests).
    void SetPrompt(Prompt prompt) { prompt_ = std::move(prompt); }

private:
    vantor::core::IPromisePtr<bool> ShowWindow(const Args& args);
    Prompt prompt_;
};

}  // namespace qorvane::playfab

template <>
struct platform::reflect::TypeName<qorvane::playfab::IPrivacyPolicyProvider>
    : vantor::core::FixedTypeName<"Qorvane.Playfab.IPrivacyPolicyProvider", "Qorvane.Playfab"> {};
