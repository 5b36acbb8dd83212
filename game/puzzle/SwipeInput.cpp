/*
 * Turns pointer movement into waiting swipe directions. Each SimulateInput call either notes a new
 * press or measures the drag from that press; a drag that is long and quick enough goes through
 * Classify and onto the stack. actionCompleted closes a press, so that holding on adds no second
 * swipe.
 */
#include "game/puzzle/SwipeInput.h"

#include <algorithm>
#include <cmath>

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/input/Input.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/render/MaterialCodec.h"
#include "platform/runtime/Time.h"

namespace tessary::core {

using platform::Input;
using platform::Vector2;
using platform::Vector3;

float SwipeInput::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    const float dot = std::clamp(Vector2::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * platform::Mathf::Rad2Deg;
}

// Angles run from 0 (left) over 90 (straight up or down) to 180 (right). A drag of (-1, -2) lies
// at about 63 degrees and gives nothing, while its mirror (1, -2) at about 117 gives back. A level
// drag takes the lower branch and is still left or right.
std::optional<Vector3> SwipeInput::Classify(Vector2 start, Vector2 end) {
    const float angle = Angle(end - start, Vector2(-1, 0));
    const Vector3 left(-1, 0, 0), right(1, 0, 0), forward(0, 0, 1), back(0, 0, -1);
    if (end.y > start.y) {
        if (angle < 45.0f) return left;
        if (angle < 135.0f) return forward;
        return right;
    }
    if (angle < 45.0f) return left;
    if (angle < 67.5f) return std::nullopt;
    if (angle < 135.0f) return back;
    return right;
}

bool SwipeInput::IsPointerHandledByUI() const {
    if (!Input::touchSupported()) return Input::IsPointerOverUi();
    if (Input::touchCount() <= 0) return false;
    return Input::IsPointerOverUi(Input::GetTouch(0).fingerId);
}

void SwipeInput::SimulateInput() {
    if (IsPointerHandledByUI()) {
        // A press that begins over UI belongs to the UI: it never becomes a swipe, even when it
        // leaves the element.
        if (Input::GetMouseButtonDown(0)) actionCompleted = true;
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        touchStartTime = platform::Time::time();
        touchStartPos = Input::mousePosition();
        actionCompleted = false;
        return;
    }
    if (!Input::GetMouseButton(0) || actionCompleted) return;
    touchEndPos = Input::mousePosition();
    touchEndTime = platform::Time::time();
    if (!(Vector2::Distance(touchStartPos, touchEndPos) > minDistanceToConsiderSwipe)) return;
    // Time only grows while the press is held, so a press past the limit can no longer become a
    // swipe.
    if (!(touchEndTime - touchStartTime < maxTimeToConsiderSwipe)) return;
    const std::optional<Vector3> direction = Classify(touchStartPos, touchEndPos);
    // The press stays open here, so the same drag can still count once it leaves the dead zone.
    if (!direction) return;
    // Closed even when the stack is full: with a cache of 2 a third swipe is dropped and the two
    // older ones stay.
    actionCompleted = true;
    if (static_cast<int>(inputStack.size()) < swipeCacheSize) inputStack.push_back(*direction);
}

void SwipeInput::ResetState() {
    inputStack.clear();
    actionCompleted = true;
    touchStartTime = touchEndTime = 0;
    touchStartPos = touchEndPos = Vector2();
}

void SwipeInput::Describe(platform::json::RecordBuilder<SwipeInput>& record) {
    record.Base<platform::Component>()
        .Field("maxTimeToConsiderSwipe", &SwipeInput::maxTimeToConsiderSwipe)
        .Field("minDistanceToConsiderSwipe", &SwipeInput::minDistanceToConsiderSwipe)
        .Field("swipeCacheSize", &SwipeInput::swipeCacheSize);
}

}  // namespace tessary::core
