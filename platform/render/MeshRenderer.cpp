/*
 * Finds the mesh through the MeshFilter on the same object at each call, keeping no copy, and
 * derives the world box from it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"

namespace platform {

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    if (!gameObject()) return Bounds();
    const Mesh* m = mesh();
    if (!m || m->vertexCount() == 0) return Bounds(transform().position(), Vector3::zero());
    const Matrix4x4 world = transform().localToWorldMatrix();
    const Vector3 lo = m->bounds().min(), hi = m->bounds().max();
    Bounds out;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the low or high side of one axis: i = 5 (binary 101) gives hi.x,
        // lo.y, hi.z.
        Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        Vector3 p = world.MultiplyPoint3x4(corner);
        // The first corner starts the box; growing a default box instead would pull its own
        // position into the result.
        if (i == 0)
            out = Bounds(p, Vector3::zero());
        else
            out.Encapsulate(p);
    }
    return out;
}

void MeshRenderer::Describe(json::RecordBuilder<MeshRenderer>& record) { record.Base<Renderer>(); }

}  // namespace platform
