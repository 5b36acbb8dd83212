#pragma once
// A bar shown by an image's fill amount, with an optional "current/total" text.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Image.h"
#include "ui/adapters/GenericText.h"
#include "ui/adapters/IProgressBar.h"

namespace vantor::core::views {

class ImageFillProgressBar : public platform::Component, public IProgressBar {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Views.ImageFillProgressBar";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ImageFillProgressBar>& record);
    platform::Ref<platform::ui::Image> barImage;
    GenericText amountText;

    // The toolkit keeps the fill within 0..1.
    void SetUp(float progressNormalized) override;
    void SetUp(int current, int total) override;
};

}  // namespace vantor::core::views
