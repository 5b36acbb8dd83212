#pragma once
// A material: named colour properties ("_BaseColor" is the main colour), named texture properties
// ("_BaseMap" is the main texture) with an offset and a scale each, and whether lighting applies.
//
// Materials are shared by value semantics of shared_ptr: every renderer holding the same
// shared_ptr shows every change. A renderer's `material()` makes a per-renderer copy on first use
// (see Renderer).
#include <map>
#include <memory>
#include <string>

#include "platform/gfx/GfxTypes.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace platform {

class Material {
public:
    static constexpr const char* BaseColor = "_BaseColor";
    static constexpr const char* BaseMap = "_BaseMap";

    // A lit material with "_BaseColor" white and "_BaseMap" empty.
    explicit Material(std::string name = "Material");
    // A copy of every property; its name is the source's name (callers add " (Instance)").
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The main colour ("_BaseColor").
    Color color() const { return GetColor(BaseColor); }
    void SetColor(Color value) { SetColor(BaseColor, value); }
    // Named colours. An unknown name reads as clear (0, 0, 0, 0).
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value);
    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }

    // The main texture ("_BaseMap"), its offset and scale.
    gfx::TextureId mainTexture() const { return GetTexture(BaseMap); }
    void SetMainTexture(gfx::TextureId texture) { SetTexture(BaseMap, texture); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(BaseMap); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(BaseMap, offset); }
    Vector2 mainTextureScale() const { return GetTextureScale(BaseMap); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(BaseMap, scale); }

    // Named textures. An unknown name reads as no texture, offset (0, 0) and scale (1, 1); setting
    // an offset or a scale of a name creates the property.
    gfx::TextureId GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, gfx::TextureId texture);
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset);
    Vector2 GetTextureScale(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale);
    bool HasTexture(const std::string& property) const { return textures_.count(property) != 0; }

    bool HasProperty(const std::string& property) const { return HasColor(property) || HasTexture(property); }

    // Lit materials take the scene's light; unlit ones show their colour as it is.
    bool lit() const { return lit_; }
    void SetLit(bool value) { lit_ = value; }

private:
    struct TextureSlot {
        gfx::TextureId texture = gfx::NoTexture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    std::string name_;
    std::map<std::string, Color> colors_;
    std::map<std::string, TextureSlot> textures_;
    bool lit_ = true;
};

}  // namespace platform
