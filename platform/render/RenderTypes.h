#pragma once
// Registers the 3D components (Platform.Camera, Platform.Light, Platform.MeshFilter,
// Platform.MeshRenderer with its base Platform.Renderer, Platform.ParticleSystem,
// Platform.PhysicsRaycaster) with a type
// registry, so that templates and scenes can carry them. Call once at start-up; calling it again
// changes nothing.
//
// Values: vectors [x, y, z], colours [r, g, b, a] (0..1; alpha may be left out), a camera rect
// [x, y, width, height]. A mesh is the name of a built-in mesh ("Cube", "Plane", "Quad", "Sphere")
// or { "name", "vertices": [[x, y, z] ...], "triangles": [i ...], "normals", "uv": [[u, v] ...] }.
// A material is { "name", "color", "lit", "colors": { "_Name": colour }, "textureOffset": [u, v],
// "textureScale": [u, v] } (every member optional). Particle bursts are { "time", "count" }.
//
//     { "type": "Platform.MeshFilter", "fields": { "mesh": "Cube" } },
//     { "type": "Platform.MeshRenderer", "fields": { "material": { "name": "Tile", "color": [1, 0.5, 0, 1] } } }
#include "platform/reflect/TypeRegistry.h"

namespace platform {

void RegisterRenderTypes(reflect::TypeRegistry& registry = reflect::TypeRegistry::Default());

}  // namespace platform
