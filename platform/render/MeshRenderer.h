#pragma once
// Draws the mesh of the MeshFilter on its object with its material. Without a filter or a mesh
// nothing is drawn and the bounds are an empty box at the object's position.
#include <string_view>
#include "platform/json/RecordBuilderFwd.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
public:
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<MeshRenderer>& record);
    static constexpr std::string_view kTypeName = "Platform.MeshRenderer";
    static constexpr std::string_view kModuleName = "Platform";

    // The mesh drawn (null without a filter or mesh).
    const Mesh* mesh() const;
    // The mesh's box carried into world space (the box around its eight transformed corners).
    Bounds bounds() const override;
};

}  // namespace platform
