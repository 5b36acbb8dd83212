/*
 * Gives a renderer a private material lazily: assigning clears the instanced flag, and the next
 * material() call clones whatever is held, so other holders of the shared object see no change.
 */
#include "platform/render/Renderer.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/MaterialCodec.h"

namespace platform {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    instanced_ = false;
}

Material& Renderer::material() {
    if (!instanced_) {
        // With nothing assigned the copy is a default Material, so the dereference below has an
        // object.
        auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        copy->SetName(copy->name() + " (Instance)");
        material_ = std::move(copy);
        instanced_ = true;
    }
    return *material_;
}

void Renderer::Describe(json::RecordBuilder<Renderer>& record) {
    record.Base<Component>().NoFactory().Field("material", &Renderer::material_, WriteMaterial, ReadMaterial);
}

}  // namespace platform
