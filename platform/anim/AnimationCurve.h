#pragma once
// A keyframed curve evaluated as a cubic Hermite spline between neighbouring keys, with the keys'
// own tangents. Outside its keys the curve keeps its end values. The keys are plain public data so
// that a record codec can read and write them; they are expected in time order (AddKey keeps the
// order, Evaluate copes with keys given out of order).
#include <initializer_list>
#include <vector>

#include "platform/anim/Keyframe.h"

namespace platform {

class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys_) : keys(std::move(keys_)) {}
    AnimationCurve(std::initializer_list<Keyframe> keys_) : keys(keys_) {}

    // The value at a time: 0 for a curve without keys, the key's value for a single key, the end
    // values before the first and after the last key, NaN for a NaN time.
    float Evaluate(float time) const;

    // Inserts a key in time order and returns its index; -1 (and no change) when a key already
    // sits at exactly that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces the key at index (re-sorting it into place) and returns its new index;
    // -1 for an index out of range.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    int length() const { return static_cast<int>(keys.size()); }
    // Time order, stable for equal times.
    void Sort();

    // The curve holding value from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd); a single key when the
    // two times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: slow start and slow finish; a single key when the times are equal.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace platform
