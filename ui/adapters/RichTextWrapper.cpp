/*
 * Adapts a toolkit text component to the label interface. Every read and write goes through Label,
 * which finds the component lazily, so a missing one makes writes do nothing and reads return
 * defaults. Asynchronous text is guarded by a request counter that only BeginAsync advances.
 */
#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/adapters/RichTextWrapper.h"

namespace qorvane::utils::ui {

platform::ui::Text* RichTextWrapper::Label() const {
    if (platform::ui::Text* held = text.Get()) return held;
    auto* found = GetComponent<platform::ui::Text>();
    // The cast lets const getters store what they found; a failed lookup stores nothing and is
    // retried on the next call.
    if (found) const_cast<RichTextWrapper*>(this)->text.Reset(found);
    return found;
}

platform::Color RichTextWrapper::Color() const {
    platform::ui::Text* label = Label();
    return label ? label->color() : platform::Color::white();
}

void RichTextWrapper::SetColor(platform::Color value) {
    if (platform::ui::Text* label = Label()) label->SetColor(value);
}

std::string RichTextWrapper::Text() const {
    platform::ui::Text* label = Label();
    return label ? label->text() : std::string();
}

void RichTextWrapper::SetText(std::string value) {
    if (platform::ui::Text* label = Label()) label->SetText(std::move(value));
}

std::function<void(const std::string&)> RichTextWrapper::BeginAsync(std::string format) {
    const unsigned request = ++latestRequest;
    // A plain SetText does not advance the counter, so text set while a request is pending is
    // overwritten when that request completes.
    SetText("...");
    platform::Ref<RichTextWrapper> self(this);
    return [self, request, format = std::move(format)](const std::string& value) {
        RichTextWrapper* wrapper = self.Get();
        // After two requests, numbered 1 and 2, the completion of 1 finds 2 here and leaves the
        // label alone.
        if (!wrapper || wrapper->latestRequest != request) return;
        wrapper->SetText(FillFormat(format, value));
    };
}

void RichTextWrapper::Describe(platform::json::RecordBuilder<RichTextWrapper>& record) {
    record.Base<platform::Component>().Field("text", &RichTextWrapper::text);
}

}  // namespace qorvane::utils::ui
