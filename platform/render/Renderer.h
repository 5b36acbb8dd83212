#pragma once
// Base of the components that draw something in 3D (mesh renderers). A renderer is drawn while it
// is enabled, its object is active in the hierarchy and the camera's culling mask holds its layer.
//
// Materials, as in the engine: `sharedMaterial` is the material as assigned, shared with whoever
// else holds it; `material()` gives this renderer its own copy on first use (named
// "<name> (Instance)") and from then on returns that copy, so changing it changes only this
// renderer. Assigning with SetMaterial or SetSharedMaterial replaces it (a later material() copies
// again).
#include <string_view>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/render/Material.h"

namespace platform {

namespace reflect {
class TypeRegistry;
}
void RegisterRenderTypes(reflect::TypeRegistry& registry);

class Renderer : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.Renderer";
    static constexpr std::string_view kModuleName = "Platform";

    Renderer();
    ~Renderer() override;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material (made from the shared one, or a new default one, on first use).
    Material& material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Whether material() made the current material for this renderer.
    bool hasMaterialInstance() const { return instanced_; }

    // The box around what it draws, in world space.
    virtual Bounds bounds() const = 0;


private:
    std::shared_ptr<Material> material_;
    bool instanced_ = false;

    friend void RegisterRenderTypes(reflect::TypeRegistry& registry);
};

}  // namespace platform
