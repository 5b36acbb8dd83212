/*
 * Asks the player for privacy consent and remembers a yes in the preference store. Comply first
 * looks for a reason not to ask, then builds the localized message and hands it to ShowWindow,
 * whose answer it stores and passes on. ShowWindow uses either the replacement prompt or the
 * windows module. Failures on the way reach the caller as a rejected promise.
 */
#include "services/backend/PrivacyPolicyProvider.h"
#include "services/backend/ConfigurableModule.h"

#include "assets/helpers/CompositeFormat.h"
#include "assets/localization/ILocalizationManager.h"
#include "kernel/app/IApp.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::playfab {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using platform::prefs::Prefs;

void PrivacyPolicyConfig::Describe(platform::json::RecordBuilder<PrivacyPolicyConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("showOnLoad", &PrivacyPolicyConfig::showOnLoad)
        .Field("privacyLink", &PrivacyPolicyConfig::privacyLink)
        .Field("termsOfServiceLink", &PrivacyPolicyConfig::termsOfServiceLink)
        .Field("localizationKey", &PrivacyPolicyConfig::localizationKey)
        .Field("enableToggleByDefault", &PrivacyPolicyConfig::enableToggleByDefault);
}

bool PrivacyPolicyProvider::IsInCompliance() const {
    // Only the key's presence counts, not its value. While the store is not open the answer is
    // false, so Comply asks.
    return Prefs::IsOpen() && Prefs::HasKey(PRIVACY_POLICY_ACCEPTED_KEY);
}

IPromisePtr<bool> PrivacyPolicyProvider::Comply() {
    auto config = GetModuleConfig<PrivacyPolicyConfig>();
    // Without a config the defaults apply, and their `showOnLoad` is true, so the gate stays on.
    if (!config) config = std::make_shared<PrivacyPolicyConfig>();
    const PrivacyPolicyConfig& settings = *config;
    if (!settings.showOnLoad || IsInCompliance()) return Promise<bool>::Resolved(true);

    // Without an app or localization module the player sees the bare key. Otherwise the text gets
    // two arguments in fixed order: privacy link first, terms link second.
    std::string message = settings.localizationKey;
    if (auto* local = app ? app->Local() : nullptr)
        message = local->GetText(settings.localizationKey,
                                 vantor::core::FormatArguments{settings.privacyLink, settings.termsOfServiceLink});
    auto result = Promise<bool>::Create();
    ShowWindow(Args{settings.enableToggleByDefault, message})
        ->Done([result](bool accepted) {
            // Only a yes is stored, so after a refusal the next Comply asks again. The save comes
            // before the resolve, so callers continue with the consent already written.
            if (accepted && Prefs::IsOpen()) {
                Prefs::SetInt(PRIVACY_POLICY_ACCEPTED_KEY, 1);
                Prefs::Save();
            }
            result->Resolve(accepted);
        })
        .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    return result;
}

IPromisePtr<bool> PrivacyPolicyProvider::ShowWindow(const Args& args) {
    // Checked before the app is touched, so a replaced prompt needs no windows module.
    if (prompt_) return prompt_(args);
    auto* windows = app ? app->Windows() : nullptr;
    if (!windows)
        return Promise<bool>::Rejected(platform::MakeError<platform::InvalidOperationException>(
            "The consent window cannot be shown without a windows module"));
    using Window = qorvane::utils::ui::PrivacyPolicyWindow;
    auto result = Promise<bool>::Create();
    // The window is fetched first because its close button must be hidden before it shows. `args`
    // is copied into the callback, since the caller's object is a temporary that may be gone by
    // then.
    windows->GetWindow<Window>()
        ->Done([windows, args, result](Window* window) {
            // The gate ends only by an answer: no close button.
            if (window) window->SetCloseButtonActive(false);
            windows->Show<Window, Args, bool>(args)
                ->Done([result](bool accepted) { result->Resolve(accepted); })
                .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        })
        .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    return result;
}

void IPrivacyPolicyProvider::Describe(platform::json::RecordBuilder<IPrivacyPolicyProvider>& record) {
    record.Interface<vantor::core::IModule>();
}

void PrivacyPolicyProvider::Describe(platform::json::RecordBuilder<PrivacyPolicyProvider>& record) {
    using vantor::core::DependsOnModules;
    // ShowWindow needs the windows manager, hence the declared dependency.
    record.Base<vantor::core::Module>().Interface<IPrivacyPolicyProvider>().Mark(
        DependsOnModules::Key, DependsOnModules::Of<vantor::core::IWindowsManager>());
    DescribeConfigurable<PrivacyPolicyProvider, PrivacyPolicyConfig>(record);
}

}  // namespace qorvane::playfab
