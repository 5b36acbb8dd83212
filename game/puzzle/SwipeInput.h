#pragma once
// Reads swipes from the primary pointer, once per frame when the piece asks (SimulateInput). A press
// becomes at most one swipe: the first movement, within maxTimeToConsiderSwipe of the press, that
// goes farther than minDistanceToConsiderSwipe screen units and lies in a swipe sector. Screen
// coordinates grow upwards, so a drag up is forward (+z) and a drag down is back (-z).
//
// Recognised swipes wait on a small stack (most recent on top) until the piece takes them.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"

namespace tessary::core {

class SwipeInput : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Tessary.Core.SwipeInput";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SwipeInput>& record);

    float maxTimeToConsiderSwipe = 1;
    float minDistanceToConsiderSwipe = 0.5f;
    int swipeCacheSize = 2;

    // The waiting swipes; the last element is the top (the most recent).
    const std::vector<platform::Vector3>& InputCache() const { return inputStack; }
    bool HasSwipe() const { return !inputStack.empty(); }
    platform::Vector3 Peek() const { return inputStack.back(); }
    void Pop() { inputStack.pop_back(); }

    // One frame of recognition. Call once per frame.
    void SimulateInput();
    // The pointer that would be read is over a UI element.
    bool IsPointerHandledByUI() const;

    // Forgets the waiting swipes and the current press: nothing is recognised until the next press.
    void ResetState();

    // The unsigned angle in degrees (0 to 180) between two vectors, in single precision:
    // acos(clamp(dot / sqrt(|a|^2 |b|^2), -1, 1)) in degrees; 0 when either vector is (nearly) zero.
    static float Angle(platform::Vector2 from, platform::Vector2 to);
    // The direction of a drag from start to end by its angle to the screen's left; none in the dead
    // zone of downward drags (45 to 67.5 degrees).
    static std::optional<platform::Vector3> Classify(platform::Vector2 start, platform::Vector2 end);

    bool ReceivesFrameCalls() const override { return false; }

private:
    std::vector<platform::Vector3> inputStack;
    float touchStartTime = 0, touchEndTime = 0;
    platform::Vector2 touchStartPos, touchEndPos;
    bool actionCompleted = true;  // no press seen yet
};

}  // namespace tessary::core
