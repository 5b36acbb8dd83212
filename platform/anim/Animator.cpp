/*
 * Connects an AnimationPlayer to the transforms of a scene object. Adding a state parses its
 * tracks' property names and binds a setter for each transform component that has none yet. The
 * frame update then passes the frame time to the player, which calls those setters with the
 * sampled values. Properties that are not recognised stay unbound until BindProperty supplies a
 * setter.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Transform.h"
#include "platform/runtime/Time.h"

namespace platform {
namespace {

enum class TransformProperty { None, Position, Scale, Euler };

// Splits "localScale.y" into the property and the component index (0..2).
TransformProperty ParseProperty(std::string_view property, int& axis) {
    auto dot = property.rfind('.');
    // Exactly one character must follow the last dot: in "localScale.y" the dot is at 10 and the
    // size is 12, which leaves 'y' and axis 1.
    if (dot == std::string_view::npos || dot + 2 != property.size()) return TransformProperty::None;
    char c = property[dot + 1];
    if (c < 'x' || c > 'z') return TransformProperty::None;
    axis = c - 'x';
    std::string_view head = property.substr(0, dot);
    if (head == "localPosition") return TransformProperty::Position;
    if (head == "localScale") return TransformProperty::Scale;
    if (head == "localEulerAngles") return TransformProperty::Euler;
    return TransformProperty::None;
}

void SetAxis(Vector3& v, int axis, float value) {
    if (axis == 0) v.x = value;
    else if (axis == 1) v.y = value;
    else v.z = value;
}

}  // namespace

void Animator::AddState(AnimationState state) {
    // The paths and properties are copied first because the state is moved into the player.
    // Binding comes after AddState, so a state refused for its empty name leaves no bindings
    // behind.
    std::vector<std::pair<std::string, std::string>> tracks;
    for (const auto& track : state.tracks) tracks.emplace_back(track.path, track.property);
    player_.AddState(std::move(state));
    for (const auto& [path, property] : tracks) BindTransformTrack(path, property);
}

void Animator::BindProperty(const std::string& path, const std::string& property, std::function<void(float)> setter) {
    player_.Bind(path, property, std::move(setter));
}

void Animator::BindTransformTrack(const std::string& path, const std::string& property) {
    int axis = 0;
    TransformProperty kind = ParseProperty(property, axis);
    // A setter that is already bound wins, so a custom one given through BindProperty before
    // AddState is kept. One given afterwards replaces the transform setter.
    if (kind == TransformProperty::None || player_.IsBound(path, property)) return;
    // The setter lives in player_, so it never outlives this component.
    player_.Bind(path, property, [this, path, kind, axis](float value) {
        Component* owner = this;
        if (destroyed() || !owner->gameObject()) return;
        // The target is looked up by path on each write instead of being stored, so children that
        // are added, replaced or removed later are taken into account.
        Transform* target = path.empty() ? &owner->transform() : owner->transform().Find(path);
        if (!Object::IsAlive(target)) return;
        switch (kind) {
            case TransformProperty::Position: {
                // A track drives one axis only, so the vector is read, changed in that axis and
                // written back. Tracks for x and y can thus work together, and an axis without a
                // track keeps its value.
                Vector3 v = target->localPosition();
                SetAxis(v, axis, value);
                target->SetLocalPosition(v);
                break;
            }
            case TransformProperty::Scale: {
                Vector3 v = target->localScale();
                SetAxis(v, axis, value);
                target->SetLocalScale(v);
                break;
            }
            case TransformProperty::Euler: {
                Vector3 v = target->localEulerAngles();
                SetAxis(v, axis, value);
                target->SetLocalEulerAngles(v);
                break;
            }
            case TransformProperty::None: break;
        }
    });
}

void Animator::Update(float deltaTime) { player_.Update(deltaTime); }

void Animator::Update() {
    // Unscaled time keeps the animation running at its normal rate when the game's time scale is
    // slowed or set to 0.
    player_.Update(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace platform
