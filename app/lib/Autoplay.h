#pragma once
// Plays the game by itself, and ends a run after a number of levels.
//
// With `play` on, every frame it looks at the game-shell module: while a level is being played and
// its piece stands still wearing its skin, it takes the next swipe of a shortest solution (the level
// solver run on the level's own tiles, from where the piece stands) and hands it to the drag driver,
// which pushes it through the pointer input as a drag; the piece is never moved directly. When the
// level-completed window is up it presses its Next button through the pointer (a tap on the button's
// centre), and only so: when no active, interactable Next button comes up within `nextButtonFrames`
// frames of the completed level, the run ends with an error and exit code 1.
//
// While a level's end shows the chest room, it taps a closed chest as long as keys are left, then
// the room's close button; a loot-box offer is declined with its close button and a reward window is
// closed the same way (all through the pointer). A skin reveal window (a skin granted by a chest or
// taken from the progressive bar) is closed the same way, wherever it shows.
//
// When the level-completed window's progressive skin bar fills, it waits for the revealed skin's
// buttons and takes the skin (its Get button), or declines it (its Lose button) when a take did not
// go through, before it presses Next; that time is not counted against the Next button.
//
// With `levels` set, once that many levels were completed in this run and the next level stands
// ready (playing, its piece wearing its skin and standing still, a few frames later so the camera has
// framed it), the application quits with code 0, which closes the run as --frames does.
//
// A run that makes no progress (no swipe taken, no level completed, or no game at all) for
// `stallFrames` frames is ended with an error and exit code 1 rather than hanging (0: never; the
// controls set it for runs that play by themselves or run headless).
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/runtime/CallbackList.h"
#include "tools/levels/SwipeDirection.h"

namespace tessary::core {
class Player;
}

namespace vantor::core {
class App;
class IWindowsManager;
class Window;
}  // namespace vantor::core
namespace qorvane::skinmanager {
class SkinRevealWindow;
}

namespace platform {
class GameObject;
class Runtime;
namespace ui {
class Button;
class RectTransform;
}
}  // namespace platform

namespace tessary::app {

class DragDriver;

class Autoplay {
public:
    struct Settings {
        bool play = false;
        std::optional<int> levels;
        int stallFrames = 6000;
        // Frames the next level must stand ready before a --levels run quits.
        int settleFrames = 10;
        // Frames of a completed level within which its Next button must come up.
        int nextButtonFrames = 180;
    };

    Autoplay(Settings settings, DragDriver& drags);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void Attach(platform::Runtime& runtime);
    void Detach();

    // Levels completed since the start of the run.
    int CompletedLevels() const { return completed_; }
    // Swipes handed to the drag driver.
    int SwipesSent() const { return swipesSent_; }
    // Clicks of a Next button that followed its taps (the button raised onClick).
    int NextPresses() const { return nextPresses_; }
    // Taps on closed chests of the chest room.
    int ChestsOpened() const { return chestsOpened_; }
    // Skin reveal windows closed.
    int SkinsRevealed() const { return skinsRevealed_; }
    // Rate-us prompts declined ("not now").
    int RateUsDeclined() const { return rateUsDeclined_; }
    // Solver runs made (one per level played, more when a plan had to be made again).
    int PlansMade() const { return plansMade_; }
    bool QuitRequested() const { return quitRequested_; }

    // One frame (called from the runtime's Autoplay slot).
    void Frame();

private:
    // The level's active piece, looked up in the level's tree again only once the one found before
    // is gone, inactive or no longer in that level.
    core::Player* PieceOf(platform::GameObject& levelRoot);
    void Play(platform::GameObject& levelRoot, core::Player& piece);
    // Taps the shown Next button; false when none is up.
    bool PressNext();
    // Taps the next button of a shown chest room, loot-box offer or reward window; false when none
    // is up.
    bool PressEndOfLevelWindows();
    // Takes or declines the skin the level-completed window reveals, or closes a skin reveal
    // window; true while that keeps it busy (Next waits).
    bool PressRevealedSkin();
    // Taps the close button of a shown skin reveal window; false when none is up.
    bool CloseSkinReveal();
    qorvane::skinmanager::SkinRevealWindow* ShownSkinReveal() const;
    // Taps "not now" on a shown rate-us prompt; true while one is up (nothing else is pressed then).
    bool DeclineRateUs();
    bool TapClose(vantor::core::Window& window);
    // The windows the windows manager began to show since the autoplay first looked (a window is
    // shown only through its manager), so that the end-of-level windows are found without a walk of
    // the whole scene every frame. Null when the App has no windows manager.
    const std::vector<platform::Ref<vantor::core::Window>>* ShownWindows();
    // Whether a simulated ad is drawn over the game (its window is shown).
    bool AdOnScreen();
    void Tap(platform::ui::RectTransform& rect);
    void Quit(int code);

    Settings settings_;
    DragDriver& drags_;
    platform::Runtime* runtime_ = nullptr;
    platform::CallbackToken hook_ = 0;

    int lastPhase_ = -1;
    int completed_ = 0;
    int rateUsDeclined_ = 0;
    int swipesSent_ = 0;
    int nextPresses_ = 0;
    int plansMade_ = 0;
    int chestsOpened_ = 0;
    int skinsRevealed_ = 0;
    bool quitRequested_ = false;

    platform::Ref<platform::GameObject> pieceLevel_;
    platform::Ref<core::Player> piece_;

    platform::Ref<platform::GameObject> plannedLevel_;
    platform::Ref<platform::ui::Button> watchedButton_;
    platform::ScopedConnection nextClicks_;
    std::weak_ptr<vantor::core::App> watchedApp_;  // the App of the manager whose shows are heard
    vantor::core::IWindowsManager* watchedWindows_ = nullptr;
    platform::ScopedConnection windowShows_;
    std::vector<platform::Ref<vantor::core::Window>> shownWindows_;
    std::vector<tools::SwipeDirection> plan_;
    size_t planned_ = 0;       // swipes of the plan already sent
    int replans_ = 0;          // plans made for the current level
    int waitFrames_ = 0;       // frames to let pass before the next look
    int framesInCompleted_ = 0;
    int pressesInCompleted_ = 0;  // clicks of Next in the current completed phase
    int skinFrames_ = 0;          // frames of the completed phase spent on a revealed skin
    int skinTaps_ = 0;            // taps on the revealed skin's buttons in the completed phase
    int readyFrames_ = 0;
    int stall_ = 0;
};

}  // namespace tessary::app
