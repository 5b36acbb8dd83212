#include "ui/cameras/CameraAnchor.h"

#include "platform/core/Transform.h"

namespace vantor::core {

void CameraAnchor::LateUpdate() {
    if (!cam) cam.Reset(platform::Camera::main());
    platform::Camera* c = cam.Get();
    if (!c) return;
    if (c->aspect() == aspect) return;
    aspect = c->aspect();
    const platform::Vector3 camPos = c->transform().position();
    const float z = transform().position().z;
    const float ey = c->orthographicSize();
    const float ex = aspect * ey;
    const int t = static_cast<int>(type);
    if (t < 0 || t > 8) {
        transform().SetPosition({camPos.x, camPos.y, z});
        return;
    }
    const int row = t / 3, column = t % 3;
    const float y = row == 0 ? camPos.y + ey + offset.y : row == 1 ? camPos.y + offset.y : camPos.y - ey + offset.y;
    const float x = column == 0 ? camPos.x - ex + offset.x : column == 1 ? camPos.x + offset.x : camPos.x + ex + offset.x;
    transform().SetPosition({x, y, z});
}

}  // namespace vantor::core
