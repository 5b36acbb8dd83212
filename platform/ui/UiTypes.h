#pragma once
// Registers the UI components with a type registry, so that templates and scenes can carry them
// (type names "Platform.RectTransform", "Platform.Canvas", "Platform.Image", "Platform.Button" ...).
// Call once at start-up; calling it again changes nothing. Written forms: vectors [x, y], colours
// [r, g, b, a], rect offsets [left, right, top, bottom], enums as numbers, references as the
// template's references. A rect transform's anchored position is its transform "position".
//
//     { "name": "Play", "transform": { "type": "Platform.RectTransform", "position": [0, 40, 0],
//       "fields": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [200, 60] } },
//       "components": [ { "type": "Platform.Image", "fields": { "color": [1, 0.8, 0.2, 1] } },
//                       { "type": "Platform.Button" } ] }
//
// Sprites and run-time textures are not data here: they are bound by code.
namespace platform::reflect {
class TypeRegistry;
}

namespace platform::ui {

void RegisterUiTypes(reflect::TypeRegistry& registry);
// Into the default registry.
void RegisterUiTypes();

}  // namespace platform::ui
