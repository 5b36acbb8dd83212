/*
 * Evaluates colour and alpha keys separately and joins the results into one colour. Both lists go
 * through the same templates, which differ only in the getter that picks the value out of a key.
 * SetKeys stores clamped, sorted lists, but the lists are public, so evaluation checks their order
 * again.
 */
#include "platform/anim/Gradient.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Needs at least one key, sorted keys and a time that is not NaN. Past the two end checks, the
// search result has a predecessor and is a real key.
template <typename Key, typename Get>
auto EvaluateSortedKeys(const std::vector<Key>& keys, float time, GradientMode mode, Get get) {
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                 [](const Key& k, float t) { return k.time < t; });
    // next->time >= time > (next - 1)->time
    if (mode == GradientMode::Fixed || next->time == time) return get(*next);
    const Key& prev = *(next - 1);
    // The divisor is above 0 because the time lies strictly between the two keys. With keys at 0
    // and 0.5, time 0.3 gives f = 0.6, so a channel going from 0 to 1 is 0.6 there.
    float f = (time - prev.time) / (next->time - prev.time);
    auto a = get(prev);
    auto b = get(*next);
    return a + (b - a) * f;
}

template <typename Key, typename Get>
auto EvaluateKeys(const std::vector<Key>& keys, float time, GradientMode mode, Get get) {
    auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (std::is_sorted(keys.begin(), keys.end(), earlier)) return EvaluateSortedKeys(keys, time, mode, get);
    // Evaluation is const, so a copy is sorted and the caller's list keeps its order.
    std::vector<Key> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), earlier);
    return EvaluateSortedKeys(sorted, time, mode, get);
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    // Clamping comes before sorting because it can make times equal: keys given at 1.5 and 1.2
    // both land on 1 and keep their given order, where sorting first would swap them.
    for (auto& k : colors) k.time = Mathf::Clamp01(k.time);
    for (auto& k : alphas) k.time = Mathf::Clamp01(k.time);
    std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
    // NaN fails every ordering comparison, so it would slip past the end checks of the key search;
    // it is read as 0 instead.
    if (std::isnan(time)) time = 0.0f;
    time = Mathf::Clamp01(time);
    // Carries just the three channels and the operators the blend needs. The alpha of a colour
    // key's own colour is left out, since alpha comes from the alpha keys alone.
    struct Rgb {
        float r, g, b;
        Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
        Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
        Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
    };
    Rgb rgb{1, 1, 1};
    if (!colorKeys.empty())
        rgb = EvaluateKeys(colorKeys, time, mode, [](const GradientColorKey& k) {
            return Rgb{k.color.r, k.color.g, k.color.b};
        });
    float alpha = 1.0f;
    if (!alphaKeys.empty())
        alpha = EvaluateKeys(alphaKeys, time, mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}

}  // namespace platform
