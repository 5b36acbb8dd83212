#pragma once
// A horizontal carousel of full-width pages moved by dragging. The set's rectangle has its pivot
// at its left edge; page i is at rest when the set's local x is -w/2 - w*i (w: the width of the
// set's parent, the viewport). A drag ends on a page (far enough, a flick, or the nearest page),
// and every frame the set glides onto the selected page on real time. It can drive a
// CarouselIndicator.
//
// Every assignment of SelectedIndex raises OnSelectionChanged, also with an unchanged index: a
// page turned by a drag raises it twice with the new index, a swipe past an end page once.
// Drags are ignored while the root canvas's scale or screen-to-world ratio is not a positive
// number, and a carousel without pages only stops dragging at the end of a drag.
#include <functional>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/lists/CarouselIndicator.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/ISelectableSet.h"

namespace vantor::core {
class IRootCanvas;
}

namespace vantor::utils::ui {

class CarouselElementSet : public ElementSet,
                           public vantor::core::ISelectableSet,
                           public platform::ui::IBeginDragHandler,
                           public platform::ui::IDragHandler,
                           public platform::ui::IEndDragHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.CarouselElementSet";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CarouselElementSet>& record);

    // Binds as the plain set, prepares the indicator, sizes every page to the viewport and puts
    // the set on the selected page; an index beyond the pages then becomes 0 without an event.
    bool SetUpCore(const ElementType& type, const Binding& binding) override;

    int SelectedIndex() const override { return selectedIndex; }
    void SetSelectedIndex(int index) override;
    platform::SubscriptionToken AddOnSelectionChanged(std::function<void(int)> handler) override {
        return OnSelectionChanged.Subscribe(std::move(handler));
    }
    platform::SubscriptionToken AddOnSelectionChanged(platform::ListenerKey key, std::function<void(int)> handler) override {
        return OnSelectionChanged.Subscribe(key, std::move(handler));
    }
    bool RemoveOnSelectionChanged(platform::SubscriptionToken token) override { return OnSelectionChanged.Unsubscribe(token); }
    bool RemoveOnSelectionChanged(platform::ListenerKey key) override { return OnSelectionChanged.Unsubscribe(key); }

    void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
    void OnDrag(platform::ui::PointerEventData& eventData) override;
    void OnEndDrag(platform::ui::PointerEventData& eventData) override;
    void Update() override;

    // The rest position of page `index`.
    float Target(int index) const { return TargetAt(static_cast<float>(index)); }
    bool Dragging() const { return dragging; }
    int PagesCount() const { return elementsCount; }
    float ViewportWidth() const { return viewportWidth; }

    platform::Event<int> OnSelectionChanged;

    float dragSpeedMultiplier = 1;
    float drag = 10;
    float swipeThreshold = 5;
    platform::Ref<CarouselIndicator> indicator;
    float maxSwipeThresholdPercent = 0.4f;

private:
    float TargetAt(float page) const { return -viewportWidth / 2 - viewportWidth * page; }
    float X() const;
    void SetX(float x);
    // The root canvas's horizontal scale and screen-to-world ratio; false while either is not a
    // positive finite number (no canvas, or a ratio not computed yet).
    bool CanvasFactors(float& scale, float& ratio) const;
    void MoveToClosestElement();

    bool dragging = false;
    int selectedIndex = 0;
    int elementsCount = 0;
    float viewportWidth = 0;
    platform::Ref<vantor::core::IRootCanvas> canvas;
};

}  // namespace vantor::utils::ui
