#pragma once
// A button: raises onClick when clicked while active and interactable. Listeners run in the order
// they were added, on a snapshot of the list; an exception is logged and stops the later ones.
#include <string_view>
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Platform.Button";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<Button>& record);

    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform::ui
