/*
 * Holds checked triangle geometry and builds the four stock shapes. SetGeometry is the way in: it
 * validates the input, stores it, then fills in missing uvs and normals and the bounds, so that
 * the arrays per vertex match in length. The shape builders fill plain vectors and pass them
 * through FromData, hence through the same checks. Each stock mesh is built on first request and
 * then shared as const.
 */
#include "platform/render/Mesh.h"

#include <cmath>

#include "platform/base/Errors.h"
#include "platform/math/Mathf.h"

namespace platform {

// All checks come before the first assignment, so a throw leaves the mesh with its former
// geometry.
void Mesh::SetGeometry(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector3> normals,
                       std::vector<Vector2> uv) {
    if (triangles.size() % 3 != 0)
        throw ArgumentException("Mesh '" + name_ + "': the index count " + std::to_string(triangles.size()) +
                                " is not a multiple of 3");
    // RecalculateNormals indexes vertices_ without checks of its own and relies on this one.
    for (int index : triangles)
        if (index < 0 || size_t(index) >= vertices.size())
            throw ArgumentException("Mesh '" + name_ + "': index " + std::to_string(index) + " is outside the " +
                                    std::to_string(vertices.size()) + " vertices");
    if (!normals.empty() && normals.size() != vertices.size())
        throw ArgumentException("Mesh '" + name_ + "': " + std::to_string(normals.size()) + " normals for " +
                                std::to_string(vertices.size()) + " vertices");
    if (!uv.empty() && uv.size() != vertices.size())
        throw ArgumentException("Mesh '" + name_ + "': " + std::to_string(uv.size()) + " uvs for " +
                                std::to_string(vertices.size()) + " vertices");
    // A NaN or infinity would spread into the bounds and the computed normals.
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            throw ArgumentException("Mesh '" + name_ + "': a vertex position is not finite");
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    uv_ = std::move(uv);
    if (uv_.empty()) uv_.assign(vertices_.size(), Vector2::zero());
    normals_ = std::move(normals);
    // Needs vertices_ and triangles_ already stored. Supplied normals are brought to unit length
    // instead of being trusted to have it.
    if (normals_.empty())
        RecalculateNormals();
    else
        for (Vector3& n : normals_) n = n.Normalized();
    RecalculateBounds();
}

// Each triangle adds its unit normal to its three corners, so large and small triangles weigh the
// same, and shared vertices end up smooth. Clockwise winding points the normal at the viewer:
// corners (0, 0, 0), (0, 1, 0), (1, 1, 0) give (0, 0, -1).
void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices_.size(), Vector3::zero());
    // Written as t + 2 because size() - 2 would wrap around for an empty list.
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]).Normalized();
        sum[a] = sum[a] + n;
        sum[b] = sum[b] + n;
        sum[c] = sum[c] + n;
    }
    for (Vector3& n : sum) n = n.Normalized();
    normals_ = std::move(sum);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::FromData(std::string name, std::vector<Vector3> vertices, std::vector<int> triangles,
                                     std::vector<Vector3> normals, std::vector<Vector2> uv) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::move(name));
    mesh->SetGeometry(std::move(vertices), std::move(triangles), std::move(normals), std::move(uv));
    return mesh;
}

namespace {

// Adds a square face: centre c, half axes u (the viewer's right) and v (the viewer's up) as seen
// from outside, wound clockwise for that viewer; uv (0, 0) at its lower left.
void AddFace(std::vector<Vector3>& verts, std::vector<Vector3>& norms, std::vector<Vector2>& uvs,
             std::vector<int>& tris, Vector3 c, Vector3 u, Vector3 v, Vector3 normal) {
    // Taken before the corners are added, so indices count from this face's first vertex: the
    // second face of a cube gets 4, 5, 6, 4, 6, 7.
    const int base = int(verts.size());
    // Corners seen from outside: lower-left, upper-left, upper-right, lower-right.
    verts.push_back(c - u - v);
    verts.push_back(c - u + v);
    verts.push_back(c + u + v);
    verts.push_back(c + u - v);
    uvs.push_back({0, 0});
    uvs.push_back({0, 1});
    uvs.push_back({1, 1});
    uvs.push_back({1, 0});
    for (int i = 0; i < 4; ++i) norms.push_back(normal);
    // lower-left -> upper-left -> upper-right is clockwise for a viewer facing the face.
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Six faces of four vertices make 24, not 8: corners are not shared, so each face keeps its own
// flat normal and full uv square.
std::shared_ptr<const Mesh> MakeCube() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    const float h = 0.5f;
    // For each face: u = the viewer's right, v = the viewer's up when looking at the face from outside.
    AddFace(v, n, uv, t, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, Vector3::back());      // front (-z)
    // Seen from +z with y up, the viewer's right is -x, hence the negated u.
    AddFace(v, n, uv, t, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, Vector3::forward());   // back (+z)
    AddFace(v, n, uv, t, {h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::right());      // right (+x)
    AddFace(v, n, uv, t, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, Vector3::left());     // left (-x)
    AddFace(v, n, uv, t, {0, h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::up());         // top (+y)
    AddFace(v, n, uv, t, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, Vector3::down());     // bottom (-y)
    return Mesh::FromData("Cube", std::move(v), std::move(t), std::move(n), std::move(uv));
}

std::shared_ptr<const Mesh> MakePlane() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // Half axes of 5 make a 10 by 10 square of just two triangles, facing up.
    AddFace(v, n, uv, t, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, Vector3::up());
    return Mesh::FromData("Plane", std::move(v), std::move(t), std::move(n), std::move(uv));
}

std::shared_ptr<const Mesh> MakeQuad() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    AddFace(v, n, uv, t, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back());
    return Mesh::FromData("Quad", std::move(v), std::move(t), std::move(n), std::move(uv));
}

// A grid of 17 rows by 25 columns, 425 vertices. The last column repeats the positions of the
// first with u = 1 instead of 0; without it the final segment would run the texture backwards to
// 0.
std::shared_ptr<const Mesh> MakeSphere() {
    const int segments = 24, rings = 16;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int r = 0; r <= rings; ++r) {
        const float theta = Mathf::PI * float(r) / float(rings);  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * Mathf::PI * float(s) / float(segments);
            Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            // The unit direction scaled to radius 0.5 is the position, and unscaled it is the
            // normal.
            v.push_back(dir * 0.5f);
            n.push_back(dir);
            uv.push_back({float(s) / float(segments), 1 - float(r) / float(rings)});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on the upper row, c and d lie below them. For r = 1, s = 0
            // they are 25, 26, 50 and 51.
            int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Clockwise seen from outside (phi grows towards +z from +x, i.e. anticlockwise seen
            // from above): a (upper), c (lower), b (upper next) ...
            if (r != 0) t.insert(t.end(), {a, b, c});
            // In the last ring c and d both sit at the bottom pole, so this triangle would have no
            // area; the test above skips its counterpart at the top. That leaves 720 triangles.
            if (r != rings - 1) t.insert(t.end(), {b, d, c});
        }
    return Mesh::FromData("Sphere", std::move(v), std::move(t), std::move(n), std::move(uv));
}

}  // namespace

// The local static is initialised once, even with several threads calling, and every caller gets
// the same mesh.
std::shared_ptr<const Mesh> Mesh::Cube() {
    static const std::shared_ptr<const Mesh> mesh = MakeCube();
    return mesh;
}
std::shared_ptr<const Mesh> Mesh::Plane() {
    static const std::shared_ptr<const Mesh> mesh = MakePlane();
    return mesh;
}
std::shared_ptr<const Mesh> Mesh::Quad() {
    static const std::shared_ptr<const Mesh> mesh = MakeQuad();
    return mesh;
}
std::shared_ptr<const Mesh> Mesh::Sphere() {
    static const std::shared_ptr<const Mesh> mesh = MakeSphere();
    return mesh;
}

// Names match exactly, including case; any other name gives null, which the caller has to handle.
std::shared_ptr<const Mesh> Mesh::BuiltIn(const std::string& name) {
    if (name == "Cube") return Cube();
    if (name == "Plane") return Plane();
    if (name == "Quad") return Quad();
    if (name == "Sphere") return Sphere();
    return nullptr;
}

}  // namespace platform
