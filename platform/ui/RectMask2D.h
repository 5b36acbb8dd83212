/*
 * Holds one clip reference on the object's RectTransform while the component is enabled. OnEnable
 * takes it and OnDisable gives it back. Without a RectTransform both do nothing.
 */
#pragma once
// Clips the drawing of its object and its descendants to its rectangle, and raycasts with it.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectMask2D : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.RectMask2D";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    void OnEnable() override {
        if (auto* r = dynamic_cast<RectTransform*>(&transform()); r && !attached_) {
            r->AddClipRef();
            attached_ = true;
        }
    }
    void OnDisable() override {
        if (auto* r = dynamic_cast<RectTransform*>(&transform()); r && attached_) {
            r->RemoveClipRef();
            attached_ = false;
        }
    }

private:
    // Whether this mask holds its reference now. It keeps add and remove paired, so a repeated
    // enable or disable cannot unbalance the count.
    bool attached_ = false;
};

}  // namespace platform::ui
