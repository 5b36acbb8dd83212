#pragma once
// Draws the mesh of the MeshFilter on its object with its material. Without a filter or a mesh
// nothing is drawn and the bounds are an empty box at the object's position.
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
public:
    // The mesh drawn (null without a filter or mesh).
    const Mesh* mesh() const;
    // The mesh's box carried into world space (the box around its eight transformed corners).
    Bounds bounds() const override;
};

}  // namespace platform
