#pragma once
// The mesh a MeshRenderer on the same object draws.
#include <string_view>
#include <memory>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshFilter : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<MeshFilter>& record);
    static constexpr std::string_view kTypeName = "Platform.MeshFilter";
    static constexpr std::string_view kModuleName = "Platform";

    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

protected:
    bool ReceivesFrameCalls() const override { return false; }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace platform
