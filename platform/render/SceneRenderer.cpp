/*
 * Turns the world's cameras, meshes and particles into a flat list of 2D triangles. BuildFrame
 * resets the list, then adds the screen cameras, the UI and the overlays in that order, so later
 * ones cover earlier ones. DrawCamera has CollectMeshes and CollectParticles fill one shared
 * buffer with triangles already projected to pixels, then sorts them together, since overlaps are
 * settled by drawing order alone. The members triangles_, order_ and batch_ are scratch space
 * refilled for each camera. RenderCamera takes the same path with a list of its own for a target
 * texture.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/UiRenderer.h"

namespace platform {

namespace {

// Set by the newest constructor. Destroying that renderer leaves null here, even if an older one
// is still alive.
SceneRenderer* current = nullptr;

// A corner in view space with what is interpolated along a clipped edge.
struct ViewVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

ViewVertex Lerp(const ViewVertex& a, const ViewVertex& b, float t) {
    return {Vector3::LerpUnclamped(a.position, b.position, t), Color::Lerp(a.color, b.color, t),
            Vector2(a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t)};
}

// The world normal of a mesh normal under `inverse` (the inverse of the object's matrix): the
// inverse transpose keeps normals perpendicular under non-uniform scale.
Vector3 NormalToWorld(const Matrix4x4& inverse, Vector3 n) {
    // The indexes into the inverse are swapped, which multiplies by its transpose without building
    // it. Translation is left out because a normal is a direction.
    return Vector3(inverse.Get(0, 0) * n.x + inverse.Get(1, 0) * n.y + inverse.Get(2, 0) * n.z,
                   inverse.Get(0, 1) * n.x + inverse.Get(1, 1) * n.y + inverse.Get(2, 1) * n.z,
                   inverse.Get(0, 2) * n.x + inverse.Get(1, 2) * n.y + inverse.Get(2, 2) * n.z)
        .Normalized();
}

// Only the sign matters to the caller: a scale of (-1, 1, 1) gives -1, meaning the matrix mirrors
// and reverses the winding of triangles.
float Determinant3(const Matrix4x4& m) {
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

// The range test must come before the shift, which is undefined for a negative count or one of 32
// and more. A mask of 5 admits layers 0 and 2.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (uint32_t(mask) >> layer) & 1u; }

// The camera's rect in target pixels (lower-left origin).
Rect PixelRect(const Camera& camera, int width, int height) {
    const Rect r = camera.rect();
    const float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
    // The edges are clamped, not the size, so a rect hanging over the border loses only the part
    // outside: x -0.25 with width 0.5 gives edges 0 and 0.25, or 200 pixels of an 800 pixel
    // target.
    const float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
    return Rect(x0 * float(width), y0 * float(height), std::max(0.0f, x1 - x0) * float(width),
                std::max(0.0f, y1 - y0) * float(height));
}

}  // namespace

SceneRenderer::SceneRenderer(gfx::IRenderer* backend, gfx::TextureRegistry& textures)
    : backend_(backend), textures_(textures) {
    current = this;
}

SceneRenderer::~SceneRenderer() {
    // An older renderer going away must not unset a newer one.
    if (current == this) current = nullptr;
}

SceneRenderer* SceneRenderer::Current() { return current; }

int SceneRenderer::AddOverlay(Overlay overlay) {
    // Ids start at 1 and are not reused after a removal, so a stale id cannot remove someone
    // else's overlay.
    overlays_.emplace_back(nextOverlay_, std::move(overlay));
    return nextOverlay_++;
}

bool SceneRenderer::RemoveOverlay(int id) {
    auto it = std::find_if(overlays_.begin(), overlays_.end(), [id](const auto& o) { return o.first == id; });
    if (it == overlays_.end()) return false;
    overlays_.erase(it);
    return true;
}

void SceneRenderer::Render() {
    const int w = backend_ ? backend_->Width() : Screen::width();
    const int h = backend_ ? backend_->Height() : Screen::height();
    BuildFrame(frame_, w, h);
    if (backend_) backend_->Render(frame_, textures_);
}

void SceneRenderer::BuildFrame(gfx::DrawList& list, int width, int height) {
    list.Reset();
    lastSceneTriangles_ = 0;
    for (Camera* camera : Camera::allCameras())
        if (!camera->targetTexture()) DrawCamera(*camera, list, width, height);
    if (drawUi_) {
        // A throw is logged and the frame goes on. It may leave clips pushed, so the loop after
        // the handler pops them all; otherwise they would cut off whatever is drawn next.
        try {
            ui::UiRenderer::DrawAll(list);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        while (list.ClipDepth() > 0) list.PopClip();
    }
    for (auto& [id, overlay] : overlays_) {
        try {
            overlay(list, width, height);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        while (list.ClipDepth() > 0) list.PopClip();
    }
}

void SceneRenderer::DrawCamera(const Camera& camera, gfx::DrawList& list, int width, int height) {
    const Rect pixels = PixelRect(camera, width, height);
    // An empty rect skips the clear as well as the geometry.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // Draw-list rect of the camera (top-left origin).
    const Rect target(pixels.x, float(height) - pixels.y - pixels.height, pixels.width, pixels.height);
    // When the camera covers the whole target, the clear can apply to the entire list and no clip
    // is needed. Otherwise the background is a quad and the triangles are clipped to the rect.
    const bool full = target.x <= 0 && target.y <= 0 && target.width >= float(width) && target.height >= float(height);

    if (camera.clearFlags() == CameraClearFlags::SolidColor || camera.clearFlags() == CameraClearFlags::Skybox) {
        Color bg = camera.backgroundColor();
        // The background is made opaque so that it hides what earlier cameras drew in the same
        // rect.
        bg.a = 1;
        if (full)
            list.Clear(bg);
        else
            list.AddQuad(target, bg);
    }

    const Light* light = nullptr;
    if (World* world = World::Current())
        for (Light* l : world->FindObjectsOfType<Light>())
            if (l->enabled()) {
                light = l;
                break;
            }

    triangles_.clear();
    CollectMeshes(camera, light, width, height);
    CollectParticles(camera, width, height);
    // Added up over the cameras; BuildFrame sets it back to zero.
    lastSceneTriangles_ += triangles_.size();

    // Indexes are sorted instead of the larger triangles. The sort is stable, so equal depths keep
    // their collection order, meshes before particles: depths 2, 5, 5 give the order 1, 2, 0.
    order_.resize(triangles_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return triangles_[a].depth > triangles_[b].depth; });

    if (!full) list.PushClip(target);
    batch_.clear();
    gfx::TextureId batchTexture = gfx::NoTexture;
    for (size_t i : order_) {
        const Triangle& t = triangles_[i];
        // Only neighbours in the sorted order may share a batch, since joining across a texture
        // change would break far to near. Textures A, A, B, A make three batches.
        if (!batch_.empty() && t.texture != batchTexture) {
            list.AddTriangles(batch_, batchTexture);
            batch_.clear();
        }
        batchTexture = t.texture;
        batch_.insert(batch_.end(), std::begin(t.v), std::end(t.v));
    }
    if (!batch_.empty()) list.AddTriangles(batch_, batchTexture);
    if (!full) list.PopClip();
}

void SceneRenderer::CollectMeshes(const Camera& camera, const Light* light, int width, int height) {
    World* world = World::Current();
    if (!world) return;
    const Rect pixels = PixelRect(camera, width, height);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const float nearZ = camera.nearClipPlane(), farZ = camera.farClipPlane();
    const bool ortho = camera.orthographic();
    const Material fallback;

    auto project = [&](const ViewVertex& v) {
        const Vector3 vp = camera.ViewToViewport(v.position);
        gfx::Vertex out;
        // Viewport y grows upwards and draw-list y downwards, hence the subtraction: with a full
        // rect 600 pixels high, a viewport y of 0.25 lands at 450.
        out.position = Vector2(pixels.x + vp.x * pixels.width, float(height) - (pixels.y + vp.y * pixels.height));
        out.color = Color32::From(v.color);
        // Mesh v runs from the bottom, while the draw list counts it from the top.
        out.uv = Vector2(v.uv.x, 1 - v.uv.y);
        return out;
    };
    auto emit = [&](const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, gfx::TextureId texture) {
        Triangle t;
        t.v[0] = project(a);
        t.v[1] = project(b);
        t.v[2] = project(c);
        // Wholly outside the camera's rect on one side: nothing to draw.
        const float top = float(height) - pixels.y - pixels.height, bottom = float(height) - pixels.y;
        auto all = [&](auto pred) { return pred(t.v[0]) && pred(t.v[1]) && pred(t.v[2]); };
        // All three corners must lie beyond the same edge. A triangle that straddles an edge, or
        // merely passes a corner of the rect, is kept whole.
        if (all([&](const gfx::Vertex& v) { return v.position.x < pixels.x; }) ||
            all([&](const gfx::Vertex& v) { return v.position.x > pixels.x + pixels.width; }) ||
            all([&](const gfx::Vertex& v) { return v.position.y < top; }) ||
            all([&](const gfx::Vertex& v) { return v.position.y > bottom; }))
            return;
        // One depth stands for the whole triangle: corners at 2, 4 and 6 sort as 4.
        t.depth = (a.position.z + b.position.z + c.position.z) / 3;
        t.texture = texture;
        triangles_.push_back(t);
    };

    std::vector<ViewVertex> corners;
    for (MeshRenderer* renderer : world->FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled() || !InMask(camera.cullingMask(), renderer->gameObject()->layer())) continue;
        const Mesh* mesh = renderer->mesh();
        if (!mesh || mesh->triangles().empty()) continue;
        const Material& material = renderer->sharedMaterial() ? *renderer->sharedMaterial() : fallback;
        const Matrix4x4 model = renderer->transform().localToWorldMatrix();
        const Matrix4x4 modelView = view * model;
        const Matrix4x4 inverse = model.Inverse();
        const bool mirrored = Determinant3(model) < 0;
        const Color base = material.color();
        gfx::TextureId texture = material.mainTexture();
        // A texture id that the registry does not hold is drawn untextured, in the material's
        // colour.
        if (texture != gfx::NoTexture && !textures_.Contains(texture)) texture = gfx::NoTexture;
        const Vector2 offset = material.mainTextureOffset(), scale = material.mainTextureScale();

        const auto& positions = mesh->vertices();
        const auto& normals = mesh->normals();
        const auto& uvs = mesh->uv();
        // Each vertex is transformed and shaded once here, then shared by the triangles that index
        // it. The loop reads uvs[i], and normals[i] when lit, so those arrays must be as long as
        // the positions.
        corners.resize(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            ViewVertex& v = corners[i];
            v.position = modelView.MultiplyPoint3x4(positions[i]);
            v.color = material.lit() ? RenderSettings::Shade(base, NormalToWorld(inverse, normals[i]), light) : base;
            v.uv = Vector2(uvs[i].x * scale.x + offset.x, uvs[i].y * scale.y + offset.y);
        }

        const auto& tris = mesh->triangles();
        // One or two leftover indexes are ignored: 7 indexes give two triangles.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const ViewVertex* a = &corners[size_t(tris[t])];
            const ViewVertex* b = &corners[size_t(tris[t + 1])];
            const ViewVertex* c = &corners[size_t(tris[t + 2])];
            // Mirroring turns clockwise faces anticlockwise; swapping two corners restores the
            // order that the culling test expects.
            if (mirrored) std::swap(b, c);
            // Back faces: the face normal (towards the viewer for clockwise winding) points away.
            const Vector3 n = Vector3::Cross(b->position - a->position, c->position - a->position);
            // The eye is at the origin looking along +z. Orthographic rays all run along z, so the
            // sign of n.z decides; in perspective the ray to a corner does. Corners (0,0,5),
            // (0,1,5), (1,0,5) give n.z = -1 and a dot product of -5, so the face is kept. Zero
            // means edge-on or without area and is dropped.
            if (ortho ? n.z >= 0 : Vector3::Dot(n, a->position) >= 0) continue;
            const int behind = int(a->position.z < nearZ) + int(b->position.z < nearZ) + int(c->position.z < nearZ);
            if (behind == 3) continue;
            // Nothing is cut at the far plane: a triangle goes only when all its corners are
            // beyond it.
            if (a->position.z > farZ && b->position.z > farZ && c->position.z > farZ) continue;
            if (behind == 0) {
                emit(*a, *b, *c, texture);
                continue;
            }
            // Clip the triangle against the near plane (keeps the winding order).
            ViewVertex in[3] = {*a, *b, *c};
            // Cutting by one plane adds at most one corner: one corner behind leaves four, two
            // behind leave three.
            ViewVertex out[4];
            int count = 0;
            for (int i = 0; i < 3; ++i) {
                const ViewVertex& p = in[i];
                const ViewVertex& q = in[(i + 1) % 3];
                const bool pIn = p.position.z >= nearZ, qIn = q.position.z >= nearZ;
                if (pIn) out[count++] = p;
                // The two ends lie on different sides of the plane, so the divisor is not zero.
                // With near at 1, p at z 0 and q at z 4, t is 0.25. Colour and uv are blended by
                // the same t.
                if (pIn != qIn) out[count++] = Lerp(p, q, (nearZ - p.position.z) / (q.position.z - p.position.z));
            }
            if (count >= 3) emit(out[0], out[1], out[2], texture);
            // Four corners form a convex quad, split into two triangles along the line from corner
            // 0 to corner 2.
            if (count == 4) emit(out[0], out[2], out[3], texture);
        }
    }
}

void SceneRenderer::CollectParticles(const Camera& camera, int width, int height) {
    World* world = World::Current();
    if (!world) return;
    const Rect pixels = PixelRect(camera, width, height);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const float nearZ = camera.nearClipPlane(), farZ = camera.farClipPlane();
    for (ParticleSystem* system : world->FindObjectsOfType<ParticleSystem>()) {
        if (!system->enabled() || !InMask(camera.cullingMask(), system->gameObject()->layer())) continue;
        Color tint = Color::white();
        gfx::TextureId texture = gfx::NoTexture;
        // Without a material, particles are drawn white and untextured, in their own start colour.
        if (const auto& m = system->material()) {
            tint = m->color();
            texture = textures_.Contains(m->mainTexture()) ? m->mainTexture() : gfx::NoTexture;
        }
        for (const Particle& p : system->particles()) {
            const Vector3 c = view.MultiplyPoint3x4(p.position);
            // The whole quad lies at the centre's depth, so testing the centre is enough and no
            // near-plane clipping is needed.
            if (c.z < nearZ || c.z > farZ) continue;
            const float h = p.startSize * 0.5f;
            const Color32 color = Color32::From(p.startColor * tint);
            auto corner = [&](float dx, float dy, float u, float v) {
                // The offsets are added after the move to view space, so the quad faces the camera
                // wherever it looks.
                const Vector3 vp = camera.ViewToViewport(Vector3(c.x + dx, c.y + dy, c.z));
                gfx::Vertex out;
                out.position =
                    Vector2(pixels.x + vp.x * pixels.width, float(height) - (pixels.y + vp.y * pixels.height));
                out.color = color;
                out.uv = Vector2(u, v);
                return out;
            };
            // The lower corners take v = 1 because these values go to the draw list directly,
            // without the flip that mesh vertices get.
            const gfx::Vertex ll = corner(-h, -h, 0, 1), ul = corner(-h, h, 0, 0), ur = corner(h, h, 1, 0),
                              lr = corner(h, -h, 1, 1);
            // Both halves carry the same depth and are pushed together, so the stable sort keeps
            // them side by side.
            triangles_.push_back(Triangle{{ll, ul, ur}, c.z, texture});
            triangles_.push_back(Triangle{{ll, ur, lr}, c.z, texture});
        }
    }
}

void SceneRenderer::RenderCamera(Camera& camera) {
    RenderTexture* target = camera.targetTexture();
    if (!target) return;  // a screen camera is drawn with every frame
    if (!offscreen_) {
        Log::Error("Camera '" + camera.name() + "' cannot draw into a render texture: no off-screen back end");
        return;
    }
    // A local list keeps the screen frame held in frame_ untouched.
    gfx::DrawList list;
    DrawCamera(camera, list, target->width(), target->height());
    target->SetPixels(offscreen_(list, textures_, target->width(), target->height()));
}

}  // namespace platform
