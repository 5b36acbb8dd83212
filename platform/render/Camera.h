#pragma once
// A camera: what part of the scene is drawn, and how it maps to the screen.
//
// View space is the camera's own space without scale: x right, y up, z forward (left-handed, as
// the engine's world). Screen points are pixels with the origin at the LOWER LEFT of the target
// (the screen, or the target texture), and their z is the distance in front of the camera in world
// units; viewport points are the same in 0..1 across the camera's rect.
//
// `rect` is the normalised part of the target the camera draws into (0, 0, 1, 1 by default,
// clamped to the target); `pixelRect` is that rect in pixels. The aspect ratio follows the pixel
// rect unless SetAspect fixed it (ResetAspect goes back). Perspective cameras frame fieldOfView
// degrees vertically; orthographic ones show orthographicSize world units from the centre to the
// top edge.
//
// Camera::main() is the first enabled camera, active in the hierarchy, tagged "MainCamera".
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

namespace platform {

namespace reflect {
class TypeRegistry;
}
void RegisterRenderTypes(reflect::TypeRegistry& registry);

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.Camera";
    static constexpr std::string_view kModuleName = "Platform";

    static Camera* main();
    // Enabled cameras active in the hierarchy, by ascending depth (ties in scene order).
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float value) { orthographicSize_ = value; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float value) { near_ = value; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float value) { far_ = value; }

    Rect rect() const { return rect_; }
    void SetRect(const Rect& normalized) { rect_ = normalized; }
    Rect pixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    void SetAspect(float value) { aspect_ = value; }
    void ResetAspect() { aspect_ = 0; }

    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color value) { backgroundColor_ = value; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags value) { clearFlags_ = value; }
    // Cameras draw in ascending depth; later ones over earlier ones.
    float depth() const { return depth_; }
    void SetDepth(float value) { depth_ = value; }
    // Layers drawn: bit n for layer n (all by default).
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

    // With a target texture the camera draws there (only when Render() is called) instead of the
    // screen. The texture must outlive its use here.
    RenderTexture* targetTexture() const { return target_; }
    void SetTargetTexture(RenderTexture* texture) { target_ = texture; }
    // The size of what it draws into: the target texture, else the screen.
    int targetWidth() const;
    int targetHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Clip space with z in -1..1 (see Matrix4x4::Perspective / Ortho).
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Rays from the near plane through the point, away from the camera.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // A view-space point to viewport coordinates (x, y) and its depth (z).
    Vector3 ViewToViewport(Vector3 view) const;

    // Draws this camera once through the current scene renderer (into the target texture when it
    // has one). Logged as an error and nothing drawn when no scene renderer exists.
    void Render();


private:
    Vector3 ViewportToView(Vector3 viewport) const;

    float fieldOfView_ = 60;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float near_ = 0.3f;
    float far_ = 1000;
    Rect rect_{0, 0, 1, 1};
    float aspect_ = 0;  // 0: from the pixel rect
    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    float depth_ = 0;
    int cullingMask_ = -1;
    RenderTexture* target_ = nullptr;

    friend void RegisterRenderTypes(reflect::TypeRegistry& registry);
};

}  // namespace platform
