/*
 * Adds the record description of each UI component listed here to a type registry, which is how
 * the registry learns their saved fields. The overload without arguments passes the default
 * registry to the other one, so both register the same list. Neither keeps any state of its own.
 */
#include "platform/ui/UiTypes.h"

#include "platform/json/RecordDescription.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace platform::ui {

void RegisterUiTypes() { RegisterUiTypes(reflect::TypeRegistry::Default()); }

// Each class describes its saved fields in its own source file (its Describe).
void RegisterUiTypes(reflect::TypeRegistry& registry) {
    // A new component needs its own line here besides its Describe; defining Describe alone does
    // not register it. The class is a template argument, so its header must also be included
    // above, directly or through another, as LayoutGroup's is through Text.h.
    json::DescribeRecord<RectTransform>(registry);
    json::DescribeRecord<Canvas>(registry);
    json::DescribeRecord<CanvasScaler>(registry);
    json::DescribeRecord<CanvasGroup>(registry);
    json::DescribeRecord<GraphicRaycaster>(registry);
    json::DescribeRecord<RectMask2D>(registry);
    json::DescribeRecord<LayoutGroup>(registry);
    json::DescribeRecord<HorizontalOrVerticalLayoutGroup>(registry);
    json::DescribeRecord<HorizontalLayoutGroup>(registry);
    json::DescribeRecord<VerticalLayoutGroup>(registry);
    json::DescribeRecord<GridLayoutGroup>(registry);
    json::DescribeRecord<ContentSizeFitter>(registry);
    json::DescribeRecord<LayoutElement>(registry);
    // Graphic comes ahead of Text here, and Selectable further down ahead of Toggle, so each of
    // these bases is listed before the class that derives from it.
    json::DescribeRecord<Graphic>(registry);
    json::DescribeRecord<Image>(registry);
    json::DescribeRecord<RawImage>(registry);
    json::DescribeRecord<Text>(registry);
    json::DescribeRecord<Selectable>(registry);
    json::DescribeRecord<Button>(registry);
    json::DescribeRecord<Toggle>(registry);
    json::DescribeRecord<ToggleGroup>(registry);
    json::DescribeRecord<Slider>(registry);
    json::DescribeRecord<InputField>(registry);
    json::DescribeRecord<ScrollRect>(registry);
    json::DescribeRecord<EventSystem>(registry);
}

}  // namespace platform::ui
