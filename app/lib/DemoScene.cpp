/*
 * Fills a DemoScene with a camera, a light, a grid of coloured cubes and a canvas with a linked
 * label and a Play button. The scene is read from the content folder if possible, and otherwise
 * built in code; both ways end with the same pointers set and the same click handling attached.
 * The click handlers keep the address of the DemoScene and count into it, so it must stay where it
 * is and outlive the objects made here.
 */
#include "app/lib/DemoScene.h"

#include <fstream>
#include <sstream>

#include "platform/assets/AssetCatalog.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/json/JsonText.h"
#include "platform/render/RenderTypes.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "platform/json/RecordBuilder.h"
#include "kernel/app/App.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/WindowLink.h"

namespace tessary::app {

namespace {

using namespace platform;

// Reports clicks on the links of the label on its object.
class LinkClickHandler : public Component, public ui::IPointerClickHandler {
public:
    // Clicks arrive through OnPointerClick, so the component asks for no per-frame calls.
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Tessary.App.DemoLinkClickHandler";
    static constexpr std::string_view kModuleName = "Tessary.App";
    DemoScene* scene = nullptr;
    // Needs a Text on the same object, which maps the pointer position to a link id. A click on
    // the label beside a link does nothing. Without a scene the click is still logged but not
    // counted.
    void OnPointerClick(ui::PointerEventData& eventData) override {
        auto* text = GetComponent<ui::Text>();
        if (!text) return;
        if (auto id = text->LinkIdAt(eventData.position)) {
            if (scene) ++scene->linkClicks;
            Log::Info("Demo: link '" + *id + "' clicked");
        }
    }
};

// Both anchors sit on one point, so the rect does not stretch with its parent: `size` is its real
// size and `position` an offset from that point. The title's anchor {0.5, 1} with y -70, for
// example, places it 70 units below the top edge. The cast holds because the object is created
// with a RectTransform as its transform.
ui::RectTransform* MakeRect(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 position) {
    GameObject* go = GameObject::Create<ui::RectTransform>(name, parent);
    auto* rect = static_cast<ui::RectTransform*>(&go->transform());
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// The Play button: counts its clicks and, once the App's windows module is ready, shows the
// full-screen demo window with a pop-up over it.
void WireButton(DemoScene& scene) {
    // Captures the scene by reference. The click is counted before the window checks, so it
    // registers even when no App is running.
    scene.button->onClick.Subscribe([&scene] {
        ++scene.clicks;
        Log::Info("Demo: Play clicked");
        vantor::core::App* app = vantor::core::App::Core();
        vantor::core::IWindowsManager* windows = app && vantor::core::App::Initialized() ? app->Windows() : nullptr;
        if (!windows) return;
        // The pop-up is requested only from the Done callback of the first window, which puts it
        // on top. The callback holds a plain pointer, so the windows manager must still exist when
        // it runs.
        windows->Show(vantor::core::WindowLink(DemoWindowAddress))->Done([windows](vantor::core::IWindow*) {
            windows->Show<vantor::utils::ui::PopUpWindow, std::string>(std::string(DemoPopUpKey));
        });
    });
}

// The scene from the content folder; false (with a warning) when it cannot be had there.
bool Load3D(DemoScene& scene, const std::string& contentFolder) {
    // Declared outside the try block so that the catch can destroy the roots added before a
    // failure.
    std::vector<GameObject*> made;
    try {
        auto catalog = AssetCatalog::Load(contentFolder);
        const AssetEntry* entry = catalog->Find(DemoSceneAddress);
        if (!entry) throw NotFoundException(std::string("the catalog lists no '") + DemoSceneAddress + "'");
        std::ifstream in(catalog->PathOf(*entry), std::ios::binary);
        if (!in) throw IoException("'" + catalog->PathOf(*entry) + "' cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto doc = json::JsonText::Parse(text.str(), &error);
        if (!doc) throw FormatException(error);
        auto objects = doc->find("objects");
        if (objects == doc->end() || !objects->is_array()) throw FormatException("\"objects\" must be a list");

        reflect::TypeRegistry registry;
        RegisterRenderTypes(registry);
        ui::RegisterUiTypes(registry);
        // Registered here because the type is local to this file. No fields are registered, so its
        // `scene` pointer cannot come from the document and is set further down.
        json::RegisterRecord<LinkClickHandler>(registry).Base<Component>();
        ObjectTreeReader reader(registry, DemoSceneAddress);
        // Every root is added before any fields are read, and activation comes last, when the
        // objects have their values.
        for (const json::Dom& node : *objects) made.push_back(reader.AddRoot(node, nullptr));
        reader.ReadFields();
        reader.Activate();
    } catch (const std::exception& e) {
        Log::Warning(std::string("The demo scene is made in code: ") + DemoSceneAddress + " cannot be loaded from '" +
                     contentFolder + "': " + e.what());
        // Destroyed at once, so that no half-loaded objects remain beside the scene that is then
        // built in code.
        for (GameObject* go : made) Object::DestroyImmediate(go);
        return false;
    }
    scene.camera = Camera::main();
    World* world = World::Current();
    scene.light = world ? world->FindObjectOfType<Light>() : nullptr;
    LinkClickHandler* links = nullptr;
    for (GameObject* root : made) {
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) scene.cubes.push_back(r);
        // The canvas must be on a root itself, while the button and the link handler may be
        // anywhere below one. The first found of each is kept; the cubes are gathered from all
        // roots.
        if (!scene.canvas) scene.canvas = root->GetComponent<ui::Canvas>();
        if (!scene.button) scene.button = root->GetComponentInChildren<ui::Button>();
        if (!links) links = root->GetComponentInChildren<LinkClickHandler>();
    }
    scene.buttonImage = scene.button ? scene.button->GetComponent<ui::Image>() : nullptr;
    scene.label = links ? links->GetComponent<ui::Text>() : nullptr;
    // Button and link handler need no test of their own: buttonImage and label can be non-null
    // only if those were found.
    if (!scene.camera || !scene.light || scene.cubes.empty() || !scene.canvas || !scene.buttonImage || !scene.label) {
        Log::Warning(std::string("The demo scene is made in code: ") + DemoSceneAddress +
                     " lacks a main camera, a light, cubes, or the canvas with its button and linked label");
        for (GameObject* go : made) Object::DestroyImmediate(go);
        // The pointers gathered above now refer to destroyed objects, so they are cleared before
        // the code-built scene fills them, and `cubes` starts empty again.
        scene = DemoScene{};
        return false;
    }
    links->scene = &scene;
    WireButton(scene);
    return true;
}

// Makes the camera, the light and the cube grid, and stores them in the scene. The camera is as
// high as it is far back (8.5 each) and pitched by 45 degrees, so its axis passes through the
// origin, where the grid is centred.
void Build3D(DemoScene& scene) {
    // Camera: above and in front of the grid, looking down at it.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 8.5f, -8.5f});
    cameraObject->transform().SetEulerAngles({45, 0, 0});
    scene.camera = cameraObject->AddComponent<Camera>();
    scene.camera->SetBackgroundColor({0.11f, 0.13f, 0.2f, 1});

    GameObject* lightObject = GameObject::Create("Directional Light");
    lightObject->transform().SetEulerAngles({50, -30, 0});
    scene.light = lightObject->AddComponent<Light>();
    scene.light->SetColor({1, 0.96f, 0.88f, 1});
    scene.light->SetIntensity(0.9f);

    // The grid: one shared material per colour, as tiles of one kind share theirs.
    const Color palette[] = {{0.93f, 0.33f, 0.31f, 1}, {0.98f, 0.75f, 0.18f, 1}, {0.36f, 0.78f, 0.42f, 1},
                             {0.25f, 0.58f, 0.93f, 1}, {0.67f, 0.45f, 0.88f, 1}};
    std::vector<std::shared_ptr<Material>> materials;
    for (const Color& c : palette) {
        auto m = std::make_shared<Material>("Tile");
        m->SetColor(c);
        materials.push_back(m);
    }
    GameObject* grid = GameObject::Create("Grid");
    // Half the distance between the first and last cube centres. With a size of 5 and a spacing of
    // 1, for example, it would be 2, and columns would run from -2 to 2. Row 0 lies at +half,
    // farthest from the camera.
    const float half = float(DemoGridSize - 1) * DemoCubeSpacing * 0.5f;
    for (int row = 0; row < DemoGridSize; ++row)
        for (int col = 0; col < DemoGridSize; ++col) {
            GameObject* cube = GameObject::Create("Cube", &grid->transform());
            cube->transform().SetPosition(
                {float(col) * DemoCubeSpacing - half, 0, half - float(row) * DemoCubeSpacing});
            cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
            auto* renderer = cube->AddComponent<MeshRenderer>();
            // Cubes on the same diagonal share a colour: row 1, column 2 takes index 3, and row 2,
            // column 3 gives 5 % 5 = 0, the first colour again.
            renderer->SetSharedMaterial(materials[size_t(row + col) % materials.size()]);
            scene.cubes.push_back(renderer);
        }
}

// Makes the event system, the canvas, the linked title and the Play button, and wires the clicks
// that Load3D wires for a loaded scene.
void BuildCanvas(DemoScene& scene) {
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    GameObject* canvasObject = GameObject::Create<ui::RectTransform>("Canvas");
    scene.canvas = canvasObject->AddComponent<ui::Canvas>();
    auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Sizes below are in units of this 540 x 960 layout. On a 1080 x 1920 screen the scale is 2,
    // so the 240 x 84 button covers 480 x 168 pixels.
    scaler->referenceResolution = {540, 960};
    scaler->matchWidthOrHeight = 0.5f;

    ui::RectTransform* title = MakeRect("Title", &canvasObject->transform(), {0.5f, 1}, {500, 90}, {0, -70});
    scene.label = title->gameObject()->AddComponent<ui::Text>();
    scene.label->SetText("<b>Tessary</b> on <color=#FFD23F>lit cubes</color>\nread <link=\"about\">about the demo</link>");
    scene.label->SetFontSize(28);
    scene.label->SetAlignment(ui::TextAnchor::MiddleCenter);
    scene.label->SetColor(Color::white());
    // Has to be on the title's own object, since the handler looks for the Text beside it.
    title->gameObject()->AddComponent<LinkClickHandler>()->scene = &scene;

    ui::RectTransform* buttonRect = MakeRect("Play Button", &canvasObject->transform(), {0.5f, 0}, {240, 84}, {0, 130});
    scene.buttonImage = buttonRect->gameObject()->AddComponent<ui::Image>();
    scene.buttonImage->SetColor({0.95f, 0.55f, 0.15f, 1});
    scene.button = buttonRect->gameObject()->AddComponent<ui::Button>();
    scene.button->SetTargetGraphic(scene.buttonImage);
    WireButton(scene);
    ui::RectTransform* caption = MakeRect("Caption", &buttonRect->transform(), {0.5f, 0.5f}, {240, 84}, {0, 0});
    auto* captionText = caption->gameObject()->AddComponent<ui::Text>();
    captionText->SetText("Play");
    captionText->SetFontSize(34);
    captionText->SetAlignment(ui::TextAnchor::MiddleCenter);
    captionText->SetColor(Color::white());
    // The caption covers the whole button, so it is left out of pointer hits and the button's
    // image receives them.
    captionText->SetRaycastTarget(false);
}

}  // namespace

// An empty folder skips loading without a warning. A failed load has already destroyed its
// objects, so the code-built scene starts fresh.
void BuildDemoScene(DemoScene& scene, const std::string& contentFolder) {
    scene.fromContent = !contentFolder.empty() && Load3D(scene, contentFolder);
    if (scene.fromContent) return;
    Build3D(scene);
    BuildCanvas(scene);
}

}  // namespace tessary::app
