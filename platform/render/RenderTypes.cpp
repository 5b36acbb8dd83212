/*
 * Holds the converters for materials that component records share, and enters the rendering types
 * in the type registry. WriteMaterial and ReadMaterial are passed as a pair to a record's field,
 * as ParticleSystem does for its material. RegisterRenderTypes runs each class's description,
 * which must happen before the registry can know these types.
 */
#include "platform/render/RenderTypes.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/json/RecordDescription.h"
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

}  // namespace

void WriteMaterial(const std::shared_ptr<Material>& m, json::Dom& out, json::WriteContext& ctx) {
    // Without a material `out` stays as the caller passed it.
    if (!m) return;
    out = Dom::object();
    out["name"] = m->name();
    WriteColor(m->color(), out["color"], ctx);
    out["lit"] = m->lit();
    // Offset and scale are written only when they differ from 0 and 1, which keeps plain materials
    // short; each is tested on its own.
    if (m->mainTextureOffset() != Vector2::zero()) WriteVector2(m->mainTextureOffset(), out["textureOffset"], ctx);
    if (m->mainTextureScale() != Vector2::one()) WriteVector2(m->mainTextureScale(), out["textureScale"], ctx);
}

bool ReadMaterial(std::shared_ptr<Material>& m, const json::Dom& in, json::ReadContext& ctx) {
    if (!in.is_object()) return ctx.Error("A material is an object");
    // Everything is read into a new material, and `m` is replaced only at the end. An error
    // halfway therefore leaves the old material in place, and a missing key leaves the new
    // material's own default.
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
        // Each key is the name of a colour property, so one material can carry several colours
        // besides the main one.
        for (auto& [key, value] : it->items()) {
            Color c;
            if (!ReadColor(c, value, ctx)) return false;
            material->SetColor(key, c);
        }
    }
    // Both keys hold a Vector2 and are read alike; the flag picks the setter, true for the offset
    // and false for the scale.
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

// Each class describes its saved fields in its own source file (its Describe).
void RegisterRenderTypes(reflect::TypeRegistry& registry) {
    // ParticleBurst comes ahead of ParticleSystem, whose bursts field holds it, and Renderer ahead
    // of MeshRenderer, which names it as its base. A new component of this kind needs its own line
    // here.
    json::DescribeRecord<ParticleBurst>(registry);
    json::DescribeRecord<Camera>(registry);
    json::DescribeRecord<PhysicsRaycaster>(registry);
    json::DescribeRecord<Light>(registry);
    json::DescribeRecord<MeshFilter>(registry);
    json::DescribeRecord<Renderer>(registry);
    json::DescribeRecord<MeshRenderer>(registry);
    json::DescribeRecord<ParticleSystem>(registry);
}

}  // namespace platform
