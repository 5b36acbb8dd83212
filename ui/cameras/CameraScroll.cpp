/*
 * Scrolls this object up and down and fits the camera's size to the screen's shape. Update first
 * reacts to a changed aspect ratio, then turns pointer movement into a velocity per frame, which
 * Move applies both during a drag and after it. The vertical limits depend on the orthographic
 * size, so the size has to be settled before a position is clamped.
 */
#include "ui/cameras/CameraScroll.h"

#include <cmath>
#include <limits>

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "ui/pools/AppLookups.h"

namespace vantor::core {

void CameraScroll::OnInit() {
    // The base has just set the size to cameraSize and this replaces it; the clamp below needs the
    // final size and the limit handler.
    AdjustAspect();
    limitHandler.Reset(GetComponent<ICameraLimitHandler>());
    if (defaultPos) {
        const platform::Vector3 p = *defaultPos;
        transform().SetPosition({p.x, GetClampedPositionY(p.y), p.z});
    }
}

void CameraScroll::AdjustAspect() {
    platform::Camera* c = cam.Get();
    if (!c) return;
    const float a = c->aspect();
    // Widths and heights are half sizes here. With a height of 5 and widths from 5 to 10, aspect
    // 1.5 keeps size 5, aspect 2.5 gives 10 / 2.5 = 4 and aspect 0.5 gives 5 / 0.5 = 10.
    if (a > maxWidth / referenceHeight)
        c->SetOrthographicSize(maxWidth / a);
    else if (a < minWidth / referenceHeight)
        c->SetOrthographicSize(minWidth / a);
    else
        c->SetOrthographicSize(referenceHeight);
    prevAspect = a;
    UpdateBounds();
}

float CameraScroll::GetClampedPositionY(float y) {
    ICameraLimitHandler* limit = limitHandler.Get();
    const float bottom = limit ? limit->GetBottomPoint() : 0.0f;
    platform::Camera* c = cam.Get();
    const float size = c ? c->orthographicSize() : cameraSize;
    // Size 5, bottom -20, no bottom padding and topPadding 12 give y from -15 to 7, so the view's
    // edges stop at -20 and 12.
    return platform::Mathf::Clamp(y, size + bottom + bottomPadding, topPadding - size);
}

void CameraScroll::Move(float delta) {
    if (std::fabs(delta) < platform::Mathf::Epsilon) return;
    platform::Vector3 p = transform().position();
    p.y = GetClampedPositionY(p.y + delta);
    transform().SetPosition(p);
}

void CameraScroll::Update() {
    if (platform::Camera* c = cam.Get(); c && c->aspect() != prevAspect) AdjustAspect();
    if (!AppLookups::Initialized()) return;
    if (!dragging && IsPointerDown()) {
        dragVelocity = 0;
        pointerDown = true;
        tapPosition = prevScrollPos = GetWorldPointer().y;
        dragging = true;
    }
    if (pointerDown && IsPointerUp()) pointerDown = false;
    const float dt = platform::Time::deltaTime();
    if (dragging) {
        const float y = GetWorldPointer().y;
        if (std::fabs(y - tapPosition) >= scrollStartThresholdDistance) {
            // The goal is the pointer's movement since the last frame, so holding it still lets
            // the velocity fade before the release.
            dragVelocity = platform::Mathf::Lerp(dragVelocity, prevScrollPos - y, scrollSpeed * dt);
            // This huge value keeps the threshold test true for the rest of the drag, even if the
            // pointer returns to its start; the next press resets it.
            tapPosition = std::numeric_limits<float>::max() / 2.0f;
        }
        prevScrollPos = y;
        if (IsPointerUp()) dragging = false;
    } else if (!platform::Mathf::Approximately(dragVelocity, 0.0f)) {
        dragVelocity = platform::Mathf::Lerp(dragVelocity, 0.0f, damping * dt);
    }
    Move(dragVelocity);
}

void CameraScroll::Describe(platform::json::RecordBuilder<CameraScroll>& record) {
    record.Base<IsometricCameraHandler>()
        .Field("damping", &CameraScroll::damping)
        .Field("maxWidth", &CameraScroll::maxWidth)
        .Field("minWidth", &CameraScroll::minWidth)
        .Field("referenceHeight", &CameraScroll::referenceHeight)
        .Field("topPadding", &CameraScroll::topPadding)
        .Field("bottomPadding", &CameraScroll::bottomPadding)
        .Field("scrollStartThresholdDistance", &CameraScroll::scrollStartThresholdDistance)
        .Field("scrollSpeed", &CameraScroll::scrollSpeed);
}

}  // namespace vantor::core
