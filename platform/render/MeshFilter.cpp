/*
 * Converts a filter's mesh to its saved form and back. A built-in mesh is saved as its name alone,
 * so loading finds the shared instance again; another mesh is saved in full, as lists of
 * positions, indices, normals and texture coordinates. MeshFilter::Describe hands both converters
 * to the record, and Mesh::FromData checks what was read before the field takes it.
 */
#include "platform/render/MeshFilter.h"

#include <string>
#include <vector>

#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"

namespace platform {

namespace {

using namespace platform::json;

void WriteMesh(const std::shared_ptr<const Mesh>& mesh, Dom& out, WriteContext& ctx) {
    if (!mesh) return;
    // Identity decides, not the name alone: a content mesh that is also called "Cube" is a
    // different object, so its geometry is written out.
    if (Mesh::BuiltIn(mesh->name()) == mesh) {
        out = mesh->name();
        return;
    }
    out = Dom::object();
    out["name"] = mesh->name();
    Dom& vertices = out["vertices"] = Dom::array();
    for (const Vector3& v : mesh->vertices()) WriteVector3(v, vertices.emplace_back(), ctx);
    ctx.Write(mesh->triangles(), out["triangles"]);
    Dom& normals = out["normals"] = Dom::array();
    for (const Vector3& n : mesh->normals()) WriteVector3(n, normals.emplace_back(), ctx);
    Dom& uv = out["uv"] = Dom::array();
    for (const Vector2& t : mesh->uv()) WriteVector2(t, uv.emplace_back(), ctx);
}

bool ReadMesh(std::shared_ptr<const Mesh>& mesh, const Dom& in, ReadContext& ctx) {
    if (in.is_string()) {
        auto builtIn = Mesh::BuiltIn(in.get<std::string>());
        if (!builtIn) return ctx.Error("There is no built-in mesh '" + in.get<std::string>() + "'");
        mesh = builtIn;
        return true;
    }
    if (!in.is_object()) return ctx.Error("A mesh is a built-in mesh's name or an object with vertices and triangles");
    std::string name = "Mesh";
    if (auto it = in.find("name"); it != in.end() && !ctx.Read(name, *it)) return false;
    // A missing key is accepted and leaves its list empty, which FromData takes as normals to
    // compute or uvs of 0. A key that is present must hold a list.
    auto readList = [&](const char* key, auto& out, auto readOne) {
        auto it = in.find(key);
        if (it == in.end()) return true;
        if (!it->is_array()) return ctx.Error(std::string("The mesh's ") + key + " is not a list");
        for (const Dom& entry : *it) {
            typename std::decay_t<decltype(out)>::value_type value{};
            if (!readOne(value, entry, ctx)) return false;
            out.push_back(value);
        }
        return true;
    };
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    if (!readList("vertices", vertices, ReadVector3) || !readList("normals", normals, ReadVector3) ||
        !readList("uv", uv, ReadVector2))
        return false;
    if (auto it = in.find("triangles"); it != in.end() && !ctx.Read(triangles, *it)) return false;
    try {
        // FromData throws before the assignment happens, so lists that do not fit together leave
        // `mesh` as it was and reach the caller as a read error.
        mesh = Mesh::FromData(name, std::move(vertices), std::move(triangles), std::move(normals), std::move(uv));
    } catch (const std::exception& e) {
        return ctx.Error(e.what());
    }
    return true;
}

}  // namespace

void MeshFilter::Describe(json::RecordBuilder<MeshFilter>& record) {
    record.Base<Component>().Field("mesh", &MeshFilter::mesh_, WriteMesh, ReadMesh);
}

}  // namespace platform
