#pragma once
// The label of the funds collected in the running level, with the multiply offer.
//
// Once the App has initialised it binds to the funds-collector module: the multiply button runs
// the rewarded multiply, the multiplier label shows "multiply_reward" with the multiplier, and
// every start of collecting shows the button exactly when the collector offers the multiply. Each
// enable shows the collected value in its short form (`root` only while it is above 0); the label
// does not follow later changes by itself. A rewarded multiply plays the animation, hides the
// button and shows the credited product in full digits.
//
// Without a collector module the label does nothing. It stops listening when destroyed.
#include <memory>
#include <string_view>

#include "assets/values/BigNumber.h"
#include "kernel/app/AppBoot.h"
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericAnimation.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"

namespace qorvane::core {
class IFundsCollector;
}

namespace qorvane::fundscollector {

class CollectedFundsText : public vantor::core::AppListener {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FundsCollector.CollectedFundsText";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CollectedFundsText>& record);

    platform::Ref<platform::GameObject> root;
    vantor::core::GenericText amountText;
    vantor::core::GenericImage icon;
    vantor::core::GenericButton multiplyButton;
    vantor::core::GenericText multiplierText;
    vantor::core::GenericAnimation multiplyAnimation;

    const std::shared_ptr<core::IFundsCollector>& Collector() const { return collector; }

    void OnAppInitialized() override;
    void OnMultiplyClick();

    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowCollected(core::IFundsCollector& shown);
    void HandleStartedCollecting();

    std::shared_ptr<core::IFundsCollector> collector;
    platform::SubscriptionToken startedToken = 0;
};

}  // namespace qorvane::fundscollector
