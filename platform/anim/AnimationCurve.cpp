/*
 * Evaluates and edits a list of keys ordered by time. Evaluate finds the pair of keys around the
 * time and blends them in HermiteSegment, working on a sorted copy when the public key list is out
 * of order. The editing methods sort the list itself before they search it, and the factories
 * build curves of one or two keys whose tangents give the wanted shape.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Weighs the two values and two tangents with the cubic Hermite polynomials. Halfway (t = 0.5) the
// weights are a = 0.5, b = 0.125, c = -0.125 and d = 0.5, so flat tangents between 0 and 10 give
// 5; at t = 0.25 they give 1.5625, the slow start of EaseInOut.
float HermiteSegment(const Keyframe& k0, const Keyframe& k1, float time) {
    // Must come before the arithmetic, where an infinite tangent would turn the result into
    // infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float dt = k1.time - k0.time;
    float t = (time - k0.time) / dt;
    // Tangents are slopes per unit of time while t runs from 0 to 1, so they are scaled by the
    // segment's duration.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    float t2 = t * t;
    float t3 = t2 * t;
    float a = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float b = t3 - 2.0f * t2 + t;
    float c = t3 - t2;
    float d = -2.0f * t3 + 3.0f * t2;
    return a * k0.value + b * m0 + c * m1 + d * k1.value;
}

// Needs at least one key, sorted keys and a time that is not NaN. The two end checks guarantee
// that the search below finds a key with a predecessor.
float EvaluateSorted(const std::vector<Keyframe>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after time; its predecessor is at or before time, so dt > 0.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return HermiteSegment(*(next - 1), *next, time);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // NaN fails both end checks in EvaluateSorted, and the search would then run off the end of
    // the keys.
    if (std::isnan(time)) return std::numeric_limits<float>::quiet_NaN();
    if (keys.size() == 1) return keys.front().value;
    if (std::is_sorted(keys.begin(), keys.end(), EarlierKey)) return EvaluateSorted(keys, time);
    std::vector<Keyframe> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), EarlierKey);
    return EvaluateSorted(sorted, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    Sort();
    auto pos = std::lower_bound(keys.begin(), keys.end(), key, EarlierKey);
    // The search gives the first key not earlier than the new one, so a key at the same time can
    // only be found here.
    if (pos != keys.end() && pos->time == key.time) return -1;
    pos = keys.insert(pos, key);
    return static_cast<int>(pos - keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // The index refers to the list as the caller sees it, so the key is erased before sorting can
    // shift positions. Unlike AddKey, a key with an equal time is allowed and the moved key goes
    // after it: with times 0, 1, 2, moving index 0 to time 1 returns 1.
    keys.erase(keys.begin() + index);
    Sort();
    auto pos = std::upper_bound(keys.begin(), keys.end(), key, EarlierKey);
    pos = keys.insert(pos, key);
    return static_cast<int>(pos - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys.erase(keys.begin() + index);
}

void AnimationCurve::Sort() { std::stable_sort(keys.begin(), keys.end(), EarlierKey); }

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
    return AnimationCurve{Keyframe(timeStart, value, 0, 0), Keyframe(timeEnd, value, 0, 0)};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    // Both facing tangents equal the slope, which makes the cubic a straight line: (0, 0) to (2,
    // 10) gives 5 per unit of time. The equal-times return above keeps the divisor from being 0.
    float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0, tangent), Keyframe(timeEnd, valueEnd, tangent, 0)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)};
}

}  // namespace platform
