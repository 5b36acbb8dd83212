/*
 * Binds a label to the funds collector and shows its value at set moments. OnAppInitialized stores
 * the collector, adds the button listener and subscribes to the start of collecting; OnEnable
 * shows the current amount, waiting for the App to load if nothing is bound yet. A click goes to
 * the collector's multiply, whose result updates the label. OnDestroy undoes the subscription.
 */
#include "game/decor/CollectedFundsText.h"

#include "assets/localization/ILocalizationManager.h"
#include "assets/values/BigNumberCodec.h"
#include "economy/ui/FundsEmitter.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/ShellLookups.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::fundscollector {

using vantor::core::BigNumber;

void CollectedFundsText::OnAppInitialized() {
    // A bound collector means the listeners are in place, so a second call must not add them
    // again.
    if (collector) return;
    collector = hypercasual::ShellLookups::Collector();
    if (!collector) return;
    platform::Ref<CollectedFundsText> self(this);
    multiplyButton.AddListener([self] {
        if (CollectedFundsText* label = self.Get()) label->OnMultiplyClick();
    });
    // The token is kept because OnDestroy needs it to unsubscribe; 0 stands for no subscription.
    startedToken = collector->OnStartedCollecting().Subscribe([self] {
        if (CollectedFundsText* label = self.Get()) label->HandleStartedCollecting();
    });
    const std::string multiplier = platform::Format("{0}", collector->Multiplier());
    if (auto localization = vantor::core::AppLookups::Localization())
        multiplierText.SetText(localization->GetText("multiply_reward", {vantor::core::FormatArgument(multiplier)}));
    else
        multiplierText.SetText("multiply_reward");
    // The icon is optional: it is set only when the field is filled and the collector names a
    // funds source.
    if (icon.HasValue())
        if (auto source = collector->FundsSource())
            if (vantor::core::IImage* image = icon.Value()) image->SetSprite(source->Icon());
}

void CollectedFundsText::OnEnable() {
    if (collector) {
        ShowCollected(*collector);
        return;
    }
    platform::Ref<CollectedFundsText> self(this);
    vantor::core::AppLookups::ExecuteOnLoad([self] {
        CollectedFundsText* label = self.Get();
        if (!label) return;
        // This may run before OnAppInitialized has bound the collector, so it looks one up for
        // this display only. Storing it here would make OnAppInitialized return early, without its
        // listeners.
        auto found = label->collector ? label->collector : hypercasual::ShellLookups::Collector();
        if (found) label->ShowCollected(*found);
    });
}

void CollectedFundsText::ShowCollected(core::IFundsCollector& shown) {
    const BigNumber value = shown.CollectedFunds().Value();
    amountText.SetText(value.ToString());
    if (platform::GameObject* object = root.Get()) object->SetActive(value > BigNumber(0));
}

// The offer is judged afresh at each start of collecting, which also brings back a button hidden
// by an earlier multiply.
void CollectedFundsText::HandleStartedCollecting() {
    if (collector) multiplyButton.SetActive(collector->CanMultiply());
}

void CollectedFundsText::OnMultiplyClick() {
    if (!collector) return;
    // Amount and multiplier are read before the request, so the label shows their product whatever
    // the collector holds when the promise settles: 150 with a multiplier of 3 is shown as 450.
    const BigNumber remembered = collector->CollectedFunds().Value();
    platform::Vector3 from;
    // The flight starts at the button; without a button transform `from` keeps its default value.
    if (platform::Transform* button = multiplyButton.Transform()) from = qorvane::utils::ui::FundsEmitter::FlightPoint(*button);
    platform::Ref<CollectedFundsText> self(this);
    const int multiplier = collector->Multiplier();
    collector->MultiplyCollectedFunds(from)->Done([self, remembered, multiplier](bool rewarded) {
        CollectedFundsText* label = self.Get();
        // An unrewarded attempt changes nothing, so the button stays available for another try.
        if (!rewarded || !label) return;
        label->multiplyAnimation.Animate();
        label->multiplyButton.SetActive(false);
        label->amountText.SetText((remembered * multiplier).ToDecimalString());
    });
}

// Unsubscribing needs the collector, so it is released last.
void CollectedFundsText::OnDestroy() {
    if (collector && startedToken != 0) collector->OnStartedCollecting().Unsubscribe(startedToken);
    startedToken = 0;
    collector.reset();
}

void CollectedFundsText::Describe(platform::json::RecordBuilder<CollectedFundsText>& record) {
    record.Base<platform::Component>()
        .Field("root", &CollectedFundsText::root)
        .Field("amountText", &CollectedFundsText::amountText)
        .Field("icon", &CollectedFundsText::icon)
        .Field("multiplyButton", &CollectedFundsText::multiplyButton)
        .Field("multiplierText", &CollectedFundsText::multiplierText)
        .Field("multiplyAnimation", &CollectedFundsText::multiplyAnimation);
}

}  // namespace qorvane::fundscollector
