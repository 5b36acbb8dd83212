#pragma once
// A bar shown by scaling a transform along x, with an optional "current/total" text.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericText.h"
#include "ui/adapters/IProgressBar.h"

namespace vantor::core::views {

// current / total in floating point; 0 when total is 0 or less (no NaN or infinite scale).
float ProgressFraction(int current, int total);

class SimpleProgressBar : public platform::Component, public IProgressBar {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Views.SimpleProgressBar";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SimpleProgressBar>& record);
    platform::Ref<platform::Transform> bar;
    GenericText progressText;

    void SetUp(float progressNormalized) override;
    void SetUp(int current, int total) override;
};

}  // namespace vantor::core::views
