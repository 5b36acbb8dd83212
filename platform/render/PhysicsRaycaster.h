#pragma once
// Lets the UI's event system reach 3D objects: on a camera's object, it casts the pointer's ray
// through that camera against the physics colliders (after every UI canvas had its turn), so that
// pointer handlers on objects with colliders get down, up, click and drag events. Hits are nearest
// first, within the camera's clip range, on the layers of eventMask (and the camera's culling mask).
// Registers with the current event system while enabled (also with one that appears later).
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/IRaycaster.h"

namespace platform {

namespace ui {
class EventSystem;
}

class PhysicsRaycaster : public Component, public ui::IRaycaster {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Platform.PhysicsRaycaster";
    static constexpr std::string_view kModuleName = "Platform";

    int eventMask = -1;

    void Raycast(Vector2 screenPosition, std::vector<ui::RaycastResult>& results) override;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Attach();
    Ref<ui::EventSystem> system_;
};

}  // namespace platform
