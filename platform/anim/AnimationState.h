#pragma once
// One named state of an animation player: tracks that drive properties of targets over the
// state's length. A track names its target by a path (the target object's path below the player's
// object, "" for the object itself) and a property ("localScale.x", "alpha" ...); the player only
// compares these texts with the bindings it was given.
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"

namespace platform {

struct AnimationTrack {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

struct AnimationState {
    std::string name;
    std::vector<AnimationTrack> tracks;
    // Seconds of one pass; 0 or less means the latest key time of the tracks.
    float length = 0;
    bool loop = false;
    float speed = 1;

    // The length actually used: `length` when positive, else the latest key time (0 when no key).
    float EffectiveLength() const;
};

}  // namespace platform
