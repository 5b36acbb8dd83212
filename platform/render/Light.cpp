/*
 * Computes diffuse lighting on the CPU from a light and one ambient colour shared by the whole
 * process. Shade reads that ambient value on each call, so a change shows from the next call on.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"

namespace platform {

namespace {
Color ambient{0.25f, 0.25f, 0.25f, 1};
}

Vector3 Light::direction() const { return gameObject() ? transform().forward() : Vector3::forward(); }

Color RenderSettings::ambientLight() { return ambient; }
void RenderSettings::SetAmbientLight(Color value) { ambient = value; }

Color RenderSettings::Shade(Color base, Vector3 normal, const Light* light) {
    Color term = ambient;
    if (light) {
        // The direction is negated to point towards the light; max drops surfaces facing away.
        const float ndotl = std::max(0.0f, Vector3::Dot(normal, light->direction() * -1.0f));
        const Color c = light->color();
        const float k = light->intensity() * ndotl;
        // Not clamped: ambient 0.25 plus a white light at full strength gives 1.25.
        term = Color{term.r + c.r * k, term.g + c.g * k, term.b + c.b * k, 1};
    }
    return Color{base.r * term.r, base.g * term.g, base.b * term.b, base.a};
}

void Light::Describe(json::RecordBuilder<Light>& record) {
    using namespace platform::json;
    record.Base<Component>()
        .Field("color", &Light::color_, WriteColor, ReadColor)
        .Field("intensity", &Light::intensity_);
}

}  // namespace platform
