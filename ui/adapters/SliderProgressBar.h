#pragma once
// A bar shown by a slider's normalised value (kept within 0..1 by the toolkit); no text.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Slider.h"
#include "ui/adapters/IProgressBar.h"
#include "ui/adapters/SimpleProgressBar.h"

namespace vantor::core::views {

class SliderProgressBar : public platform::Component, public IProgressBar {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Views.SliderProgressBar";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SliderProgressBar>& record);
    platform::Ref<platform::ui::Slider> slider;

    void SetUp(float progressNormalized) override {
        if (platform::ui::Slider* s = slider.Get()) s->SetNormalizedValue(progressNormalized);
    }
    void SetUp(int current, int total) override { SetUp(ProgressFraction(current, total)); }
};

}  // namespace vantor::core::views
