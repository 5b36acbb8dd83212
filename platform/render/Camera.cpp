/*
 * Maps points between world, view, viewport and screen space for a camera, and lists or draws the
 * cameras of the current world. World points go through worldToCameraMatrix and ViewToViewport to
 * 0..1 coordinates, then pixelRect turns those into target pixels; the reverse path uses
 * ViewportToView and cameraToWorldMatrix. pixelRect and aspect are worked out from the target's
 * size on each call, so a resized screen or a new target texture takes effect at once. The
 * projection matrix and the point conversions share the same field of view, orthographic size and
 * aspect, and must stay in step for picking to match the picture.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"

namespace platform {

namespace {
// Keeps a divisor away from zero with its sign (a point in the camera's plane projects far out
// rather than to infinity or NaN).
float NonZero(float v) {
    constexpr float tiny = 1e-6f;
    if (std::fabs(v) >= tiny) return v;
    // Zero counts as positive here, and so does NaN, since it fails both comparisons.
    return v < 0 ? -tiny : tiny;
}
}  // namespace

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    // No sorting by depth: with several matching cameras, the order FindObjectsOfType returns
    // decides.
    for (Camera* camera : world->FindObjectsOfType<Camera>())
        if (camera->enabled() && camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* world = World::Current();
    if (!world) return out;
    for (Camera* camera : world->FindObjectsOfType<Camera>())
        if (camera->enabled()) out.push_back(camera);
    // The sort has to be stable so that cameras of equal depth keep the order in which they were
    // found.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return out;
}

// At 180 degrees the tangent of the half angle has no finite value, and at 0 it is zero and could
// not be divided by, so both ends are kept out.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 0.00001f, 179.0f); }

int Camera::targetWidth() const { return target_ ? target_->width() : Screen::width(); }
int Camera::targetHeight() const { return target_ ? target_->height() : Screen::height(); }

Rect Camera::pixelRect() const {
    const float w = float(targetWidth()), h = float(targetHeight());
    // The edges are clamped, not the size, so a rect hanging over the border loses the part
    // outside. On an 800 pixel wide target, x = -0.25 with width 1 gives edges 0 and 0.75, hence
    // 600 pixels.
    const float x0 = Mathf::Clamp01(rect_.x), y0 = Mathf::Clamp01(rect_.y);
    const float x1 = Mathf::Clamp01(rect_.x + rect_.width), y1 = Mathf::Clamp01(rect_.y + rect_.height);
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

// Stored as fractions of the present target size, so the rect scales along when the target changes
// size later. Clamping is left to pixelRect.
void Camera::SetPixelRect(const Rect& pixels) {
    const float w = float(targetWidth()), h = float(targetHeight());
    rect_ = Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h);
}

int Camera::pixelWidth() const { return int(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return int(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    // Zero or a negative value means no fixed aspect.
    if (aspect_ > 0) return aspect_;
    const Rect r = pixelRect();
    // An empty rect has no ratio; 1 keeps the projection free of a division by zero.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    if (!gameObject()) return Matrix4x4::Identity();
    // Scale is fixed at one so that a scaled object neither stretches the view nor changes depths,
    // which stay in world units.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        // Half extents: size 5 with aspect 2 spans -10..10 across and -5..5 up.
        const float h = orthographicSize_, w = orthographicSize_ * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_);
}

// Divides by the half extent of the view at the point's depth, giving -1..1 inside the frame, then
// shifts that to 0..1. With 90 degrees and aspect 1, the point (2, 0, 4) has nx = 2 / 4 = 0.5 and
// lands at x = 0.75. z passes through unchanged.
Vector3 Camera::ViewToViewport(Vector3 v) const {
    float nx, ny;
    if (orthographic_) {
        nx = v.x / NonZero(orthographicSize_ * aspect());
        ny = v.y / NonZero(orthographicSize_);
    } else {
        const float t = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        const float z = NonZero(v.z);
        nx = v.x / (z * t * aspect());
        ny = v.y / (z * t);
    }
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

// The inverse of ViewToViewport: (0.75, 0.5, 4) at 90 degrees and aspect 1 gives back (2, 0, 4).
// In perspective a z of 0 collapses every x and y onto the camera's position, so callers need to
// supply a real depth.
Vector3 Camera::ViewportToView(Vector3 vp) const {
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    if (orthographic_) return {nx * orthographicSize_ * aspect(), ny * orthographicSize_, vp.z};
    const float t = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    return {nx * vp.z * t * aspect(), ny * vp.z * t, vp.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ViewToViewport(worldToCameraMatrix().MultiplyPoint3x4(world));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    const Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    // NonZero covers a rect clamped to nothing, whose width or height is 0.
    return {(screen.x - r.x) / NonZero(r.width), (screen.y - r.y) / NonZero(r.height), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return cameraToWorldMatrix().MultiplyPoint3x4(ViewportToView(viewport));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// The z of the viewport point is ignored. Orthographic rays are parallel, so they share the
// camera's forward direction.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Matrix4x4 toWorld = cameraToWorldMatrix();
    const Vector3 nearPoint = toWorld.MultiplyPoint3x4(ViewportToView({viewport.x, viewport.y, near_}));
    if (orthographic_) return Ray(nearPoint, toWorld.MultiplyVector(Vector3::forward()));
    // A second point one unit deeper gives the perspective direction, and it differs from the near
    // point even when the near plane is at 0.
    const Vector3 farPoint = toWorld.MultiplyPoint3x4(ViewportToView({viewport.x, viewport.y, near_ + 1}));
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() {
    SceneRenderer* renderer = SceneRenderer::Current();
    if (!renderer) {
        Log::Error("Camera '" + name() + "' cannot render: no scene renderer is running");
        return;
    }
    renderer->RenderCamera(*this);
}

// A fixed aspect and the target texture are not among the recorded fields.
void Camera::Describe(json::RecordBuilder<Camera>& record) {
    using namespace platform::json;
    record.Base<Component>()
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("rect", &Camera::rect_, WriteRect, ReadRect)
        .Field("backgroundColor", &Camera::backgroundColor_, WriteColor, ReadColor)
        .Field("clearFlags", &Camera::clearFlags_)
        .Field("depth", &Camera::depth_)
        .Field("cullingMask", &Camera::cullingMask_);
}

}  // namespace platform
