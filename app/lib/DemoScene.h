#pragma once
// The demo scene (`tessary --scene Scenes/Demo3D`): a 5 x 5 grid of lit cubes seen from above at an
// angle, a directional light, and a canvas with a title label (rich text with a link) and a
// "Play" button. Built in the active scene of the current runtime.
//
// The whole scene (camera, light, grid, event system and canvas) comes from the content folder's
// scene "Scenes/Demo3D" when its catalog lists it; without a content folder, or when the scene
// cannot be read or lacks a part (a warning says why, and nothing of it is kept), the same objects
// are made in code.
//
// Play counts its clicks; once the App's windows module is ready it also shows the full-screen
// demo window "Demo/DemoScreen" and the standard pop-up over it with the sheet text "#demo_about".
#include <string>
#include <vector>

namespace platform {
class Camera;
class Light;
class MeshRenderer;
namespace ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace platform

namespace tessary::app {

struct DemoScene {
    platform::Camera* camera = nullptr;
    platform::Light* light = nullptr;
    std::vector<platform::MeshRenderer*> cubes;  // row by row from the camera's far side
    platform::ui::Canvas* canvas = nullptr;
    platform::ui::Button* button = nullptr;
    platform::ui::Image* buttonImage = nullptr;
    platform::ui::Text* label = nullptr;
    int clicks = 0;           // times the button was clicked
    int linkClicks = 0;       // times the label's link was clicked
    bool fromContent = false; // the 3D part came from the content folder
};

inline constexpr const char* DemoSceneAddress = "Scenes/Demo3D";
inline constexpr const char* DemoWindowAddress = "Demo/DemoScreen";
inline constexpr const char* DemoPopUpKey = "#demo_about";

// The grid's size and spacing.
inline constexpr int DemoGridSize = 5;
inline constexpr float DemoCubeSpacing = 1.25f;

// The returned object must outlive the scene's objects (the button counts its clicks into it).
void BuildDemoScene(DemoScene& scene, const std::string& contentFolder = "");

}  // namespace tessary::app
