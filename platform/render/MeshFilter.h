/*
 * Holds a shared pointer to a const mesh, so several filters can use one mesh without copying it
 * and none can change it through the pointer. It takes part in no frame phase.
 */
#pragma once
// The mesh a MeshRenderer on the same object draws.
#include <string_view>
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

namespace reflect {
class TypeRegistry;
}
void RegisterRenderTypes(reflect::TypeRegistry& registry);

class MeshFilter : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.MeshFilter";
    static constexpr std::string_view kModuleName = "Platform";

    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    // Null is allowed: the renderer's mesh() is then null and its bounds shrink to the object's
    // position.
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

protected:
    bool ReceivesFrameCalls() const override { return false; }

private:
    std::shared_ptr<const Mesh> mesh_;

    friend void RegisterRenderTypes(reflect::TypeRegistry& registry);
};

}  // namespace platform
