#pragma once
// The saved form of a material field: { "name", "color", "lit", "colors": { "_Name": colour },
// "textureOffset": [u, v], "textureScale": [u, v] } (every member optional; the texture members are
// written only when they differ from their defaults). No material writes nothing; reading a value
// that is not an object is an error.
#include <memory>

#include "platform/json/ReadContext.h"
#include "platform/json/WriteContext.h"
#include "platform/render/Material.h"

namespace platform {

void WriteMaterial(const std::shared_ptr<Material>& m, json::Dom& out, json::WriteContext& ctx);
bool ReadMaterial(std::shared_ptr<Material>& m, const json::Dom& in, json::ReadContext& ctx);

}  // namespace platform
