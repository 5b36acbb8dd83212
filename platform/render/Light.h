#pragma once
// A directional light: it shines along its object's forward direction with a colour and an
// intensity. The scene renderer uses the first enabled, active light it finds; lit colour =
// base x (ambient + colour x intensity x max(0, n . l)), with l pointing towards the light.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace platform {

namespace reflect {
class TypeRegistry;
}
void RegisterRenderTypes(reflect::TypeRegistry& registry);

enum class LightType { Directional = 1 };

class Light : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.Light";
    static constexpr std::string_view kModuleName = "Platform";

    LightType type() const { return LightType::Directional; }
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    float intensity() const { return intensity_; }
    void SetIntensity(float value) { intensity_ = value; }
    // The direction the light travels in world space (its object's forward).
    Vector3 direction() const;


private:
    Color color_ = Color::white();
    float intensity_ = 1;

    friend void RegisterRenderTypes(reflect::TypeRegistry& registry);
};

// Scene-wide lighting settings (process-wide, like the engine's render settings).
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(Color value);
    // The colour a surface of base colour `base` and world normal `normal` shows under `light`
    // (null: ambient only). Alpha is the base's.
    static Color Shade(Color base, Vector3 normal, const Light* light);
};

}  // namespace platform
