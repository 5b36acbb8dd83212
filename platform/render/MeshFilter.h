#pragma once
// The mesh a MeshRenderer on the same object draws.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshFilter : public Component {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

protected:
    bool ReceivesFrameCalls() const override { return false; }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace platform
