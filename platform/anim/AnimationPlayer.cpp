/*
 * Plays named states on layers and pushes the sampled values out through setters. States are
 * stored by name hash and setters by path and property; the two meet only in SampleLayer. A layer
 * keeps a hash instead of a pointer, so replacing a state takes effect at the next sample. A
 * successful Play and an enabled Update both end in Sample, which goes through the playing layers
 * from lowest to highest.
 */
#include "platform/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"

namespace platform {

float AnimationState::EffectiveLength() const {
    if (length > 0) return length;
    float latest = 0;
    // Keys at infinite or NaN times are ignored, since they would make the length unusable.
    // Starting from 0 means that keys at negative times alone give a length of 0.
    for (const auto& track : tracks)
        for (const auto& key : track.curve.keys)
            if (std::isfinite(key.time)) latest = std::max(latest, key.time);
    return latest;
}

int AnimationPlayer::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits, read as a signed int.
    uint32_t hash = 2166136261u;
    // Bytes are read as unsigned so that characters above 127 hash alike whether or not char is
    // signed, and the unsigned product wraps on overflow by definition.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void AnimationPlayer::AddState(AnimationState state) {
    if (state.name.empty()) throw ArgumentException("An animation state needs a name");
    // Taken before the move below, which leaves the name unspecified.
    int hash = StringToHash(state.name);
    states_[hash] = std::move(state);
}

bool AnimationPlayer::HasState(std::string_view name) const { return HasState(StringToHash(name)); }
bool AnimationPlayer::HasState(int stateHash) const { return states_.count(stateHash) != 0; }

const AnimationState* AnimationPlayer::FindState(int stateHash) const {
    auto it = states_.find(stateHash);
    return it == states_.end() ? nullptr : &it->second;
}

std::vector<std::string> AnimationPlayer::StateNames() const {
    std::vector<std::string> names;
    for (const auto& [hash, state] : states_) names.push_back(state.name);
    std::sort(names.begin(), names.end());
    return names;
}

void AnimationPlayer::Bind(const std::string& path, const std::string& property, std::function<void(float)> setter) {
    setters_[{path, property}] = std::move(setter);
}

void AnimationPlayer::Unbind(const std::string& path, const std::string& property) {
    setters_.erase({path, property});
}

bool AnimationPlayer::IsBound(const std::string& path, const std::string& property) const {
    return setters_.count({path, property}) != 0;
}

void AnimationPlayer::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayResolved(StringToHash(stateName), stateName, layer, normalizedTime);
}

void AnimationPlayer::Play(int stateHash, int layer, float normalizedTime) {
    PlayResolved(stateHash, ToText(stateHash), layer, normalizedTime);
}

// Shared by both Play overloads; the label serves only the warning text. Both checks come before
// any layer is touched, so a rejected call leaves the current pose and time alone.
void AnimationPlayer::PlayResolved(int stateHash, std::string_view label, int layer, float normalizedTime) {
    if (layer == -1) layer = 0;
    if (layer < 0 || layer >= MaxLayers) {
        Log::Warning(Format("Animation layer {0} is out of range", layer));
        return;
    }
    if (!HasState(stateHash)) {
        Log::Warning(Format("Animation state {0} could not be found", label));
        return;
    }
    // A stored NaN would survive each later Update, because adding to it gives NaN again. KeepTime
    // is negative infinity and passes through.
    if (std::isnan(normalizedTime)) normalizedTime = 0;
    // Layers are created on demand: playing on layer 3 of a new player creates layers 0 to 3, of
    // which the first three play nothing. The reference below is taken after the resize, which may
    // move the layers.
    if (layer >= layerCount()) layers_.resize(static_cast<size_t>(layer) + 1);
    Layer& current = layers_[static_cast<size_t>(layer)];
    // A stopped layer does not count as the same state, so Play with KeepTime after StopLayer
    // starts again at 0.
    bool same = current.playing && current.stateHash == stateHash;
    if (normalizedTime == KeepTime) {
        if (!same) current.normalizedTime = 0;
    } else {
        current.normalizedTime = normalizedTime;
    }
    current.stateHash = stateHash;
    current.playing = true;
    // Samples all playing layers, not just this one, so that higher layers still override what
    // this one writes.
    Sample();
}

void AnimationPlayer::StopLayer(int layer) {
    if (layer == -1) layer = 0;
    if (layer < 0 || layer >= layerCount()) return;
    layers_[static_cast<size_t>(layer)].playing = false;
}

void AnimationPlayer::Update(float deltaTime) {
    if (!enabled) return;
    for (auto& layer : layers_) {
        if (!layer.playing) continue;
        const AnimationState* state = FindState(layer.stateHash);
        if (state == nullptr) continue;
        float length = state->EffectiveLength();
        // A state without length has no time to advance and would divide by zero; it is still
        // posed by the Sample below.
        if (length <= 0) continue;
        // Seconds become a fraction of one pass: 0.5 s at player speed 1 and state speed 2 over a
        // length of 4 s adds 0.25. A step that is not finite is dropped so it cannot spoil the
        // stored time.
        float advance = deltaTime * speed * state->speed / length;
        if (std::isfinite(advance)) layer.normalizedTime += advance;
    }
    Sample();
}

void AnimationPlayer::Sample() {
    for (const auto& layer : layers_)
        if (layer.playing) SampleLayer(layer);
}

void AnimationPlayer::SampleLayer(const Layer& layer) {
    const AnimationState* state = FindState(layer.stateHash);
    if (state == nullptr) return;
    float n = layer.normalizedTime;
    if (state->loop) {
        // Keeps the fractional part: 2.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1 becomes
        // 0, so a looping state shows its first pose there. Only the local copy is wrapped; the
        // layer's time goes on counting passes.
        n = n - std::floor(n);
    } else {
        n = std::clamp(n, 0.0f, 1.0f);
    }
    float time = n * state->EffectiveLength();
    for (const auto& track : state->tracks) {
        auto it = setters_.find({track.path, track.property});
        if (it == setters_.end() || !it->second) continue;
        // A copy, so that a setter may rebind or unbind itself while it runs.
        std::function<void(float)> setter = it->second;
        setter(track.curve.Evaluate(time));
    }
}

AnimationStateInfo AnimationPlayer::GetCurrentStateInfo(int layer) const {
    AnimationStateInfo info;
    if (layer == -1) layer = 0;
    if (layer < 0 || layer >= layerCount()) return info;
    const Layer& current = layers_[static_cast<size_t>(layer)];
    const AnimationState* state = FindState(current.stateHash);
    // A stopped layer still holds its last hash, so the playing flag decides whether the default
    // info, with valid false, is returned.
    if (!current.playing || state == nullptr) return info;
    info.nameHash = current.stateHash;
    info.name = state->name;
    info.normalizedTime = current.normalizedTime;
    info.length = state->EffectiveLength();
    info.loop = state->loop;
    info.valid = true;
    return info;
}

}  // namespace platform
