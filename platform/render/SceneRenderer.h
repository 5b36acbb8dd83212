#pragma once
// Draws the scene of the current runtime each frame (platform's IRenderer, set with
// Runtime::SetRenderer): for every camera that draws to the screen, by ascending depth, it clears
// the camera's rect as its clear flags say, collects the enabled mesh renderers of active objects
// on the camera's layers and the particles of the particle systems, lights them with the first
// enabled directional light (per vertex), culls back faces, clips at the near plane, sorts the
// triangles far to near (painter's order by view depth) and appends them to the frame's draw
// list; then the UI canvases (platform/ui) and the overlays go on top; then the list goes to the
// back end. The UI is laid out for ui::Canvas::screenSize(), which should be the frame's size.
//
// Cameras with a target texture are drawn only by Camera::Render(), through the off-screen drawer
// (set by whoever owns an off-screen back end; without one Render logs an error).
//
// The back end may be null: frames are then built (lastFrame) but drawn nowhere. One scene
// renderer is current at a time (the newest); Camera::Render uses it.
#include <functional>
#include <vector>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/IRenderer.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/runtime/IRenderer.h"

namespace platform {

class Camera;
class Light;

class SceneRenderer : public IRenderer {
public:
    // Draws `list` into a new width x height picture (RGBA, rows from the top).
    using OffscreenDrawer =
        std::function<gfx::Image(const gfx::DrawList& list, const gfx::TextureRegistry& textures, int width, int height)>;
    // Appends something drawn over the 3D scene (UI canvases) to a frame of width x height pixels.
    using Overlay = std::function<void(gfx::DrawList& list, int width, int height)>;

    // The textures must outlive the renderer; so must the back end, when given.
    SceneRenderer(gfx::IRenderer* backend, gfx::TextureRegistry& textures);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    static SceneRenderer* Current();

    // One frame: BuildFrame at the back end's size (the screen size without one), then the back
    // end draws it.
    void Render() override;
    // Fills `list` (reset first) with the frame for a target of width x height pixels.
    void BuildFrame(gfx::DrawList& list, int width, int height);
    // Appends what `camera` sees (its clear and its triangles) to `list`.
    void DrawCamera(const Camera& camera, gfx::DrawList& list, int width, int height);
    // Draws `camera` once into its target texture (see Camera::Render).
    void RenderCamera(Camera& camera);

    void SetBackend(gfx::IRenderer* backend) { backend_ = backend; }
    gfx::IRenderer* backend() const { return backend_; }
    void SetOffscreenDrawer(OffscreenDrawer drawer) { offscreen_ = std::move(drawer); }
    // Overlays are drawn in the order they were added; the returned id removes one.
    int AddOverlay(Overlay overlay);
    bool RemoveOverlay(int id);
    // Whether the UI canvases are drawn over the scene (true by default).
    bool drawUi() const { return drawUi_; }
    void SetDrawUi(bool value) { drawUi_ = value; }

    gfx::TextureRegistry& textures() { return textures_; }
    // The list of the last frame built by Render.
    const gfx::DrawList& lastFrame() const { return frame_; }
    // Triangles of 3D geometry in the last frame built (diagnostics, benchmarks).
    size_t lastSceneTriangleCount() const { return lastSceneTriangles_; }

private:
    struct Triangle {
        gfx::Vertex v[3];
        float depth;
        gfx::TextureId texture;
    };
    void CollectMeshes(const Camera& camera, const Light* light, int width, int height);
    void CollectParticles(const Camera& camera, int width, int height);

    gfx::IRenderer* backend_;
    gfx::TextureRegistry& textures_;
    OffscreenDrawer offscreen_;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlay_ = 1;
    gfx::DrawList frame_;
    std::vector<Triangle> triangles_;
    std::vector<size_t> order_;
    std::vector<gfx::Vertex> batch_;
    size_t lastSceneTriangles_ = 0;
    bool drawUi_ = true;
};

}  // namespace platform
