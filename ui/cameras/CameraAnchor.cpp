/*
 * Places an object on a three by three grid laid over an orthographic view. Each late step
 * compares the camera's aspect ratio with the last one used and moves the object on a difference.
 * That ratio and the cached camera are what is remembered between frames.
 */
#include "ui/cameras/CameraAnchor.h"

#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

namespace {

using platform::json::Dom;
using platform::json::ReadContext;
using platform::json::WriteContext;

void WriteVector2(const platform::Vector2& v, Dom& out, WriteContext&) { out = Dom::array({v.x, v.y}); }
bool ReadVector2(platform::Vector2& v, const Dom& in, ReadContext& ctx) {
    if (!in.is_array() || in.size() != 2 || !in[0].is_number() || !in[1].is_number())
        return ctx.Error("A 2D vector must be an array of two numbers");
    v = {in[0].get<float>(), in[1].get<float>()};
    return true;
}

}  // namespace

void CameraAnchor::LateUpdate() {
    if (!cam) cam.Reset(platform::Camera::main());
    platform::Camera* c = cam.Get();
    if (!c) return;
    // The stored ratio starts at 0, so the first step that finds a camera places the object; a
    // later change of type or offset alone waits for the next change of ratio.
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
    // Type 5 gives row 1, column 2: with the camera at the origin, size 5 and aspect 2, x is 10
    // and y is 0, plus the offset.
    const int row = t / 3, column = t % 3;
    const float y = row == 0 ? camPos.y + ey + offset.y : row == 1 ? camPos.y + offset.y : camPos.y - ey + offset.y;
    const float x = column == 0 ? camPos.x - ex + offset.x : column == 1 ? camPos.x + offset.x : camPos.x + ex + offset.x;
    transform().SetPosition({x, y, z});
}

void CameraAnchor::Describe(platform::json::RecordBuilder<CameraAnchor>& record) {
    record.Base<platform::Component>()
        .Field("type", &CameraAnchor::type)
        .Field("offset", &CameraAnchor::offset, WriteVector2, ReadVector2);
}

}  // namespace vantor::core
