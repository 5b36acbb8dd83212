#pragma once
// Alpha, interactivity and raycast blocking for a subtree. Alpha is clamped to 0..1 and multiplied
// down the tree; interactable and blocksRaycasts are and-ed down the tree. A group with
// ignoreParentGroups stops the walk up. A disabled group has no effect.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform {
class GameObject;
}

namespace platform::ui {

class CanvasGroup : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.CanvasGroup";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    float alpha() const { return alpha_; }
    // NaN counts as 0.
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    // The effective values for an object, through every enabled group on it and above it.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifySelectables();
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace platform::ui
