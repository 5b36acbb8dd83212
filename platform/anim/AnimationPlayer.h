#pragma once
// A small animation player: named states (see AnimationState), one current state per layer, a
// normalised time per layer (0 at the start of the state, 1 at its end; it grows past 1 as a
// non-looping state holds its last pose), and sampling that writes each track's value through the
// setter bound to the track's path and property. Layers are sampled in ascending order, so a higher
// layer overrides what a lower one wrote to the same property.
//
// Play poses at once (a player that is not enabled still shows the posed frame); Update advances
// the time of every layer when the player is enabled and samples again. Setters may bind and
// unbind, but must not add states while the player samples.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimationState.h"

namespace platform {

struct AnimationStateInfo {
    int nameHash = 0;
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool valid = false;  // false for a layer that plays nothing
};

class AnimationPlayer {
public:
    static constexpr int MaxLayers = 16;
    // Passed as normalizedTime: keep the state's current time when it already plays on the layer.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    // The hash that names a state in Play(int, ...): stable across runs and builds.
    static int StringToHash(std::string_view name);

    float speed = 1;
    bool enabled = true;

    // Adds a state, replacing one of the same name. An empty name is an ArgumentException.
    void AddState(AnimationState state);
    bool HasState(std::string_view name) const;
    bool HasState(int stateHash) const;
    const AnimationState* FindState(int stateHash) const;
    std::vector<std::string> StateNames() const;

    // Binds the setter of one property of one target; binding again replaces it.
    void Bind(const std::string& path, const std::string& property, std::function<void(float)> setter);
    void Unbind(const std::string& path, const std::string& property);
    bool IsBound(const std::string& path, const std::string& property) const;

    // Starts (or re-poses) a state on a layer at a normalised time and samples it. Layer -1 means
    // layer 0. With KeepTime a state already current on the layer keeps its time, any other state
    // starts at 0. An unknown state or a layer outside 0..MaxLayers-1 logs a warning and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = KeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = KeepTime);
    // Stops the layer: it keeps what it wrote last and plays nothing.
    void StopLayer(int layer);

    // Advances every playing layer by deltaTime x speed x the state's speed (when enabled) and samples.
    void Update(float deltaTime);
    // Writes the current pose of every layer without moving time.
    void Sample();

    AnimationStateInfo GetCurrentStateInfo(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

private:
    struct Layer {
        int stateHash = 0;
        bool playing = false;
        float normalizedTime = 0;
    };
    void SampleLayer(const Layer& layer);
    void PlayResolved(int stateHash, std::string_view label, int layer, float normalizedTime);

    std::map<int, AnimationState> states_;
    std::map<std::pair<std::string, std::string>, std::function<void(float)>> setters_;
    std::vector<Layer> layers_;
};

}  // namespace platform
