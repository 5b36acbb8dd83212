#pragma once
// Triangle geometry: vertex positions with normals and texture coordinates, and an index list
// (three indices per triangle). Front faces wind clockwise as seen from the viewer (the engine's
// left-handed convention): Cross(b - a, c - a) points towards the viewer. Texture coordinates
// have v up (0 at the bottom of a picture), as the engine's.
//
// The built-in meshes are shared and immutable (Cube, Plane, Quad, Sphere); content meshes are made
// with FromData, which checks the lists.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace platform {

class Mesh {
public:
    Mesh() = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return int(vertices_.size()); }
    // The box around the vertices in the mesh's own space (empty at the origin without vertices).
    const Bounds& bounds() const { return bounds_; }

    // Replaces the geometry. Throws ArgumentException when the index count is not a multiple of 3,
    // an index is outside the vertex list, a normal or uv list is neither empty nor one per vertex,
    // or a position is not finite. Missing normals are computed from the faces; missing uvs are 0.
    void SetGeometry(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector3> normals = {},
                     std::vector<Vector2> uv = {});
    // Smooth normals: the average of the face normals around each vertex.
    void RecalculateNormals();
    void RecalculateBounds();

    static std::shared_ptr<Mesh> FromData(std::string name, std::vector<Vector3> vertices, std::vector<int> triangles,
                                          std::vector<Vector3> normals = {}, std::vector<Vector2> uv = {});

    // A unit cube centred on the origin (24 vertices: flat faces).
    static std::shared_ptr<const Mesh> Cube();
    // A 10 x 10 plane in x and z facing up (+y), centred on the origin.
    static std::shared_ptr<const Mesh> Plane();
    // A 1 x 1 square in x and y facing -z (towards a default camera behind it).
    static std::shared_ptr<const Mesh> Quad();
    // A sphere of radius 0.5 (24 segments around, 16 rings).
    static std::shared_ptr<const Mesh> Sphere();
    // A built-in mesh by name ("Cube", "Plane", "Quad", "Sphere"); null for another name.
    static std::shared_ptr<const Mesh> BuiltIn(const std::string& name);

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

}  // namespace platform
