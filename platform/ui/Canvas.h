#pragma once
// The root of a UI tree. A canvas whose object has no canvas above it (a root canvas) covers the
// screen: its rectangle is the screen size divided by its scale factor (from a CanvasScaler on the
// same object, else 1), its pivot in the middle. Canvases deeper in a tree are ordinary rectangles.
//
// Root canvases are drawn in ascending sortingOrder (ties: the one enabled first below) and
// raycast in the reverse order. Camera and world render modes are laid out, drawn and hit like
// overlays in this toolkit (a world-space canvas keeps its own size); placing them in a 3D scene
// is the 3D layer's concern.
//
// A root canvas's local scale shows its scale factor (x and y; z stays), as engine canvases do, so
// code that divides screen movements by it gets canvas units; the geometry itself does not read it.
// It is brought up to date whenever the canvas is enabled, laid out, drawn or raycast.
//
// The screen size is the process-wide Screen of the input layer (the window layer sets it when the
// window opens and on every resize; 540x960 until then); a change re-runs the layout pass.
#include <string_view>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/ui/ComponentListKey.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.Canvas";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<Canvas>& record);

    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }

    // The camera of camera and world modes (a component of the 3D layer; kept, not used here).
    Component* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Component* camera) { worldCamera_ = camera; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Canvas units per screen pixel inverse: screen pixels = canvas units * scaleFactor.
    float scaleFactor() const;
    // The root canvas's size in canvas units.
    Vector2 canvasSize() const;
    // The screen in pixels, lower-left origin.
    Rect pixelRect() const;
    RectTransform* rectTransform() const;

    // The GraphicRaycaster on the canvas's object, or null (looked up again when its component list changes).
    class GraphicRaycaster* raycaster() const;

    // Writes the scale factor into a root canvas's local scale (when it differs).
    void SyncScale();

    // Enabled root canvases active in the hierarchy, in drawing order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    static Vector2 screenSize();
    // Sets Screen's resolution (whole pixels); sizes below 1 are refused (ArgumentException).
    static void SetScreenSize(float width, float height);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    RectGeometry RootGeometry() const;
    // As a root canvas (no walk up).
    float OwnScaleFactor() const;
    Vector2 OwnSize() const;
    class CanvasScaler* Scaler() const;
    // Finds the scaler and the raycaster again when the object's component list changed.
    void LookUpOwnComponents() const;
    void Attach();
    void Detach();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float planeDistance_ = 100;
    RectTransform* rect_ = nullptr;
    Ref<Component> worldCamera_;
    std::string sortingLayerName_ = "Default";
    unsigned long long enableSequence_ = 0;
    mutable ComponentListKey scalerKey_;
    mutable class CanvasScaler* scaler_ = nullptr;
    mutable class GraphicRaycaster* raycaster_ = nullptr;
};

}  // namespace platform::ui
