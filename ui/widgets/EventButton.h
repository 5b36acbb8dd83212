#pragma once
// Raises editor-made global events from pointer events: click, down and up each invoke the plain
// listeners of their event asset. An empty link does nothing; a link whose asset is not loaded
// logs its error and does nothing else.
#include <memory>
#include <string_view>

#include "kernel/signals/GlobalEventLink.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"

namespace vantor::core {

class EventButton : public platform::Component,
                    public platform::ui::IPointerClickHandler,
                    public platform::ui::IPointerDownHandler,
                    public platform::ui::IPointerUpHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.EventButton";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<EventButton>& record);

    std::shared_ptr<GlobalEventLink> click;
    std::shared_ptr<GlobalEventLink> up;
    std::shared_ptr<GlobalEventLink> down;

    void OnPointerClick(platform::ui::PointerEventData&) override { Raise(click); }
    void OnPointerDown(platform::ui::PointerEventData&) override { Raise(down); }
    void OnPointerUp(platform::ui::PointerEventData&) override { Raise(up); }

private:
    static void Raise(const std::shared_ptr<GlobalEventLink>& link) {
        if (link && !link->IsEmpty()) link->Invoke();
    }
};

}  // namespace vantor::core
