#pragma once
// Turns pointer input into UI events. The input layer (or a test) calls ProcessPointer once per
// frame per pointer with its screen position (pixels, lower-left origin), whether its button is
// held and the wheel movement; the event system raycasts, then delivers, in this order:
//   press:    exit/enter as needed, pointer down (first handler up the chain; a click handler is
//             the press target when no down handler is found), potential-drag initialisation
//   release:  pointer up to the press target; click when the object under the pointer has the
//             same click handler and the press was not turned into a drag by another object;
//             end drag
//   move:     exit and enter for objects left and entered (hover follows the mouse; a finger that
//             is lifted leaves everything)
//   drag:     begin drag once the pointer has moved pixelDragThreshold pixels from the press, then
//             a drag event per frame with movement
//   scroll:   to the first scroll handler up the chain
// Raycasts: root canvases from the top (highest sortingOrder) down, in each the graphics that are
// raycast targets, enabled, in active objects, inside every clipping rectangle above them and not
// under a CanvasGroup that stops blocking raycasts, last drawn first; then the secondary raycasters.
//
// One event system is current at a time (the most recently enabled one). While enabled it answers
// the input layer's "is the pointer over UI" query, and with driveFromInput (the default) it feeds
// itself in its Update from the input layer's mouse (position, primary button, wheel) and passes
// Backspace, Delete, Return and Escape to the selected input field. Typed text has no input-layer
// event: the window loop calls SendTextInput. Tests that feed pointers by hand turn
// driveFromInput off. The mouse is fed once a frame: when something fed it earlier in the frame
// (the app's pointer hook), Update leaves it alone (a second feed would scroll twice).
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/IRaycaster.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

struct PointerInput {
    int pointerId = -1;      // -1: the mouse; fingers 0, 1, ...
    Vector2 position;
    bool pressed = false;    // the primary button held / the finger down
    Vector2 scrollDelta;
    bool hovers = true;      // false for fingers: lifting one leaves every hovered object
};

class EventSystem : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Platform.EventSystem";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<EventSystem>& record);

    static EventSystem* current();

    int pixelDragThreshold = 10;
    bool driveFromInput = true;

    void ProcessPointer(const PointerInput& input);
    // Convenience for tests and tools: one frame each.
    void PointerDown(Vector2 position, int pointerId = -1);
    void PointerMove(Vector2 position, bool pressed, int pointerId = -1);
    void PointerUp(Vector2 position, int pointerId = -1);
    void Click(Vector2 position, int pointerId = -1);
    void Scroll(Vector2 position, Vector2 delta, int pointerId = -1);
    // Forgets a pointer (a lifted finger): exits what it hovered, ends its drag.
    void RemovePointer(int pointerId);

    // Every hit under a screen point, first = top.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // True when the pointer's current hit is a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Whether a UI raycast target lies under a screen point now.
    bool IsPointerOverUI(Vector2 screenPosition) const;
    const PointerEventData* pointerData(int pointerId) const;

    void AddRaycaster(IRaycaster* raycaster);
    void RemoveRaycaster(IRaycaster* raycaster);

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* go);

    // Text typed on the keyboard (UTF-8) and editing keys, for the selected input field.
    void SendTextInput(std::string_view text);
    enum class Key { Backspace, Delete, Return, Escape };
    void SendKey(Key key);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void InstallOverUiQuery();
    int64_t mouseFedFrame_ = -1;  // the frame in which the mouse (pointer -1) was last fed
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        bool hasPosition = false;
    };
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void ProcessPress(PointerEventData& data, GameObject* currentGo);
    void ProcessRelease(PointerEventData& data, GameObject* currentGo);
    void ProcessDrag(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* currentGo);

    std::map<int, PointerState> pointers_;
    std::vector<IRaycaster*> raycasters_;
    Ref<GameObject> selected_;
};

}  // namespace platform::ui
