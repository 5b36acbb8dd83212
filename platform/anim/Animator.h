#pragma once
// The animation player component: an AnimationPlayer on a scene object, advanced every frame while
// the component is active and enabled (by the scaled frame time, or the real one with
// AnimatorUpdateMode::UnscaledTime). A disabled animator holds the pose it was given last; Play
// still poses it at once.
//
// Tracks drive the transform properties "localPosition.x|y|z", "localScale.x|y|z" and
// "localEulerAngles.x|y|z" of the object at the track's path below this one ("" for this object)
// without further setup; any other property is driven through BindProperty (an alpha group's alpha,
// a colour ...). A track whose target is missing or destroyed is skipped.
#include <functional>
#include <string>
#include <string_view>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Component.h"

namespace platform {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class Animator : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::Update; }
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    float speed() const { return player_.speed; }
    void SetSpeed(float speed) { player_.speed = speed; }

    // Adds a state and binds its transform tracks that have no binding yet.
    void AddState(AnimationState state);
    bool HasState(std::string_view name) const { return player_.HasState(name); }
    bool HasState(int stateHash) const { return player_.HasState(stateHash); }
    void BindProperty(const std::string& path, const std::string& property, std::function<void(float)> setter);

    void Play(std::string_view stateName, int layer = -1, float normalizedTime = AnimationPlayer::KeepTime) {
        player_.Play(stateName, layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = AnimationPlayer::KeepTime) {
        player_.Play(stateHash, layer, normalizedTime);
    }
    // Advances by deltaTime at once (also while disabled), as a manual step.
    void Update(float deltaTime);
    AnimationStateInfo GetCurrentAnimatorStateInfo(int layer) const { return player_.GetCurrentStateInfo(layer); }
    static int StringToHash(std::string_view name) { return AnimationPlayer::StringToHash(name); }

    AnimationPlayer& player() { return player_; }

    void Update() override;

private:
    void BindTransformTrack(const std::string& path, const std::string& property);
    AnimationPlayer player_;
};

}  // namespace platform
