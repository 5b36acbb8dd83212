/*
 * Keeps material properties in two maps by name. Getters look names up without inserting and fall
 * back to defaults, while setters create missing entries, so HasColor and HasTexture turn true
 * after a first set.
 */
#include "platform/render/Material.h"

namespace platform {

// Both main properties exist from the start, so HasProperty finds them even before a texture is
// assigned.
Material::Material(std::string name) : name_(std::move(name)) {
    colors_[BaseColor] = Color::white();
    textures_[BaseMap] = TextureSlot{};
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetColor(const std::string& property, Color value) { colors_[property] = value; }

gfx::TextureId Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? gfx::NoTexture : it->second.texture;
}

// Replaces the texture alone: an existing slot keeps its offset and scale, and a new one starts at
// (0, 0) and (1, 1).
void Material::SetTexture(const std::string& property, gfx::TextureId texture) { textures_[property].texture = texture; }

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2::zero() : it->second.offset;
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) { textures_[property].offset = offset; }

Vector2 Material::GetTextureScale(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2::one() : it->second.scale;
}

void Material::SetTextureScale(const std::string& property, Vector2 scale) { textures_[property].scale = scale; }

}  // namespace platform
