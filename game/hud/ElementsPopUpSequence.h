#pragma once
// Shows a group of interface elements one after another: each appear animation runs in turn on
// real time, with a random pause between elements, after a start delay; hiding runs them again
// in the same order (or the reverse) without the start delay. A new show or hide replaces the
// running one, whose promise then stays pending.
//
// The elements are every active appear animation under this object (its own included), or the
// ones named by `elements`. Showing first puts every element in its hidden state.
//
// A speed multiplier or appear duration of 0 or less makes that step instantaneous instead of
// never ending.
#include <memory>
#include <string_view>
#include <vector>

#include "kernel/promises/Promise.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/runtime/Routine.h"
#include "ui/adapters/AppearAnimationHandler.h"
#include "ui/adapters/IGenericAnimation.h"

namespace qorvane::hypercasual::ui {

class ElementsPopUpSequence : public platform::Component, public vantor::core::IGenericAnimation {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.ElementsPopUpSequence";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ElementsPopUpSequence>& record);

    bool showWhenEnabled = true;
    bool findElementsInChildren = true;
    std::vector<vantor::core::AppearAnimationHandler> elements;
    float minDelayBetweenElements = 0.15f;
    float maxDelayBetweenElements = 0.15f;
    float startDelay = 0.5f;
    bool invertHideOrder = false;
    float showSpeedMultiplier = 1;
    float hideSpeedMultiplier = 1;
    float appearDuration = 0.2f;
    platform::RoutineHandle currentRoutine;
    std::vector<platform::Ref<vantor::core::IAppearAnimationHandler>> handlers;

    vantor::core::IPromisePtr<> Animate() override { return ShowElements(); }
    vantor::core::IPromisePtr<> ShowElements();
    vantor::core::IPromisePtr<> HideElements();

protected:
    void OnEnable() override;

private:
    platform::Routine Run(bool show, vantor::core::PromisePtr<> promise);
    float PauseBetweenElements(float speed) const;
};

}  // namespace qorvane::hypercasual::ui
