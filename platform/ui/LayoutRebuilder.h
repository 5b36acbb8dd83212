#pragma once
// The layout pass: layout groups place their children, content size fitters size their objects.
// It runs over every root canvas (or one subtree) when something marked it dirty: the setters of
// rect transforms, layout groups, fitters, layout elements and texts, objects enabled, disabled,
// re-parented or re-ordered. Drawing and raycasts call RebuildIfDirty first.
//
// Per axis (horizontal, then vertical): preferred sizes are gathered bottom-up, then fitters and
// groups set sizes and positions top-down, so nested groups and fitters agree.
namespace platform::ui {

class RectTransform;

class LayoutRebuilder {
public:
    static void MarkDirty();
    static bool IsDirty();
    // Runs the pass over every root canvas when dirty.
    static void RebuildIfDirty();
    // Runs the pass over every root canvas now.
    static void RebuildAll();
    // Runs the pass over one subtree now (its root is not resized by its parent's group).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace platform::ui
