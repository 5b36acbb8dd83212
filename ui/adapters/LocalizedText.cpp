/*
 * Keeps a label showing the translation of its key. Start and OnEnable both wait for the core
 * modules; the first then subscribes to language changes, the second translates. Each translation
 * looks up the localization module afresh and writes through a label reference found once and
 * kept. OnDestroy undoes the subscription on the same module that issued it.
 */
#include "ui/adapters/LocalizedText.h"

#include "assets/localization/ILocalizationManager.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "assets/misc/ObjectExtensions.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/pools/AppLookups.h"

namespace vantor::utils::ui {

using vantor::core::AppLookups;
using vantor::core::AppState;

void LocalizedText::Start() {
    platform::Ref<LocalizedText> self(this);
    AppLookups::WaitForState(AppState::CoreModulesInitialized, [self] {
        LocalizedText* label = self.Get();
        // The wait may outlast the component, hence the weak reference; a nonzero token means it
        // is already subscribed, and a second subscription would overwrite the token needed for
        // removal.
        if (!label || label->subscription) return;
        auto local = AppLookups::Localization();
        if (!local) return;
        label->subscribedTo = local;
        label->subscription = local->AddOnLanguageChanged([self] {
            if (LocalizedText* alive = self.Get()) alive->Translate();
        });
    });
}

void LocalizedText::OnEnable() {
    platform::Ref<LocalizedText> self(this);
    AppLookups::WaitForState(AppState::CoreModulesInitialized, [self] {
        if (LocalizedText* label = self.Get()) label->Translate();
    });
}

void LocalizedText::OnDestroy() {
    // The weak pointer lets the module go first; then there is nothing to remove and only the
    // fields are cleared.
    if (auto local = subscribedTo.lock(); local && subscription) local->RemoveOnLanguageChanged(subscription);
    subscription = 0;
    subscribedTo.reset();
}

vantor::core::IText* LocalizedText::GetText() { return GetComponent<vantor::core::IText>(); }

void LocalizedText::Translate() {
    if (destroyed()) return;
    auto local = AppLookups::Localization();
    if (!local) return;
    vantor::core::IText* label = text.Get();
    // The lookup is repeated while no live label is held, so one added later is picked up by the
    // next translation.
    if (!label) {
        label = GetText();
        if (!label) {
            platform::Log::Error("IText interface is missing on " + vantor::core::ObjectExtensions::GetFullName(*gameObject()));
            return;
        }
        text.Reset(label);
    }
    label->SetText(local->GetText(key));
}

void LocalizedText::Describe(platform::json::RecordBuilder<LocalizedText>& record) {
    record.Base<platform::Component>().Field("key", &LocalizedText::key);
}

}  // namespace vantor::utils::ui

namespace qorvane::utils::ui {

// Looks for the concrete adapter, so another IText component placed earlier on the object is not
// chosen.
vantor::core::IText* LocalizedRichText::GetText() { return GetComponent<RichTextWrapper>(); }

void LocalizedRichText::Describe(platform::json::RecordBuilder<LocalizedRichText>& record) {
    record.Base<vantor::utils::ui::LocalizedText>();
}

}  // namespace qorvane::utils::ui
