#pragma once
// A rich-text label as an IText. The label is the `text` field, or the one found on its own object
// (when the component awakes and before every operation while none is held).
#include <string_view>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Text.h"
#include "ui/adapters/IText.h"

namespace qorvane::utils::ui {

class RichTextWrapper : public platform::Component, public vantor::core::IText {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.RichTextWrapper";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<RichTextWrapper>& record);
    platform::Ref<platform::ui::Text> text;

    void Awake() override { Label(); }

    platform::Color Color() const override;
    void SetColor(platform::Color value) override;
    std::string Text() const override;
    void SetText(std::string value) override;

protected:
    std::function<void(const std::string&)> BeginAsync(std::string format) override;

private:
    platform::ui::Text* Label() const;
    unsigned latestRequest = 0;
};

}  // namespace qorvane::utils::ui
