#include "platform/render/RenderTypes.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/json/RecordBuilder.h"
#include "platform/json/MathFields.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PhysicsRaycaster.h"

namespace platform {

namespace {

// Contexts, documents and the math codecs of the JSON layer.
using namespace platform::json;

void WriteMesh(const std::shared_ptr<const Mesh>& mesh, Dom& out, WriteContext& ctx) {
    if (!mesh) return;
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
        mesh = Mesh::FromData(name, std::move(vertices), std::move(triangles), std::move(normals), std::move(uv));
    } catch (const std::exception& e) {
        return ctx.Error(e.what());
    }
    return true;
}

}  // namespace

void WriteMaterial(const std::shared_ptr<Material>& m, json::Dom& out, json::WriteContext& ctx) {
    if (!m) return;
    out = Dom::object();
    out["name"] = m->name();
    WriteColor(m->color(), out["color"], ctx);
    out["lit"] = m->lit();
    if (m->mainTextureOffset() != Vector2::zero()) WriteVector2(m->mainTextureOffset(), out["textureOffset"], ctx);
    if (m->mainTextureScale() != Vector2::one()) WriteVector2(m->mainTextureScale(), out["textureScale"], ctx);
}

bool ReadMaterial(std::shared_ptr<Material>& m, const json::Dom& in, json::ReadContext& ctx) {
    if (!in.is_object()) return ctx.Error("A material is an object");
    auto material = std::make_shared<Material>();
    if (auto it = in.find("name"); it != in.end()) {
        std::string name;
        if (!ctx.Read(name, *it)) return false;
        material->SetName(name);
    }
    if (auto it = in.find("color"); it != in.end()) {
        Color c;
        if (!ReadColor(c, *it, ctx)) return false;
        material->SetColor(c);
    }
    if (auto it = in.find("lit"); it != in.end()) {
        bool lit = true;
        if (!ctx.Read(lit, *it)) return false;
        material->SetLit(lit);
    }
    if (auto it = in.find("colors"); it != in.end()) {
        if (!it->is_object()) return ctx.Error("A material's colors are an object of named colours");
        for (auto& [key, value] : it->items()) {
            Color c;
            if (!ReadColor(c, value, ctx)) return false;
            material->SetColor(key, c);
        }
    }
    for (auto [key, offset] : {std::pair{"textureOffset", true}, std::pair{"textureScale", false}})
        if (auto it = in.find(key); it != in.end()) {
            Vector2 v;
            if (!ReadVector2(v, *it, ctx)) return false;
            if (offset)
                material->SetMainTextureOffset(v);
            else
                material->SetMainTextureScale(v);
        }
    m = std::move(material);
    return true;
}

void RegisterRenderTypes(reflect::TypeRegistry& registry) {
    json::RegisterRecord<ParticleBurst>(registry).Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    json::RegisterRecord<Camera>(registry)
        .Base<Component>()
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("rect", &Camera::rect_, WriteRect, ReadRect)
        .Field("backgroundColor", &Camera::backgroundColor_, WriteColor, ReadColor)
        .Field("clearFlags", &Camera::clearFlags_)
        .Field("depth", &Camera::depth_)
        .Field("cullingMask", &Camera::cullingMask_);
    json::RegisterRecord<PhysicsRaycaster>(registry).Base<Component>().Field("eventMask", &PhysicsRaycaster::eventMask);
    json::RegisterRecord<Light>(registry)
        .Base<Component>()
        .Field("color", &Light::color_, WriteColor, ReadColor)
        .Field("intensity", &Light::intensity_);
    json::RegisterRecord<MeshFilter>(registry).Base<Component>().Field("mesh", &MeshFilter::mesh_, WriteMesh, ReadMesh);
    json::RegisterRecord<Renderer>(registry)
        .Base<Component>()
        .NoFactory()
        .Field("material", &Renderer::material_, WriteMaterial, ReadMaterial);
    json::RegisterRecord<MeshRenderer>(registry).Base<Renderer>();
    json::RegisterRecord<ParticleSystem>(registry)
        .Base<Component>()
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor, WriteColor, ReadColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("material", &ParticleSystem::material_, WriteMaterial, ReadMaterial);
}

}  // namespace platform
