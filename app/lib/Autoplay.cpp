#include "app/lib/Autoplay.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/lib/DragDriver.h"
#include "game/chests/ChestView.h"
#include "game/chests/ChestsWindow.h"
#include "game/decor/DecorLookups.h"
#include "game/hud/ProgressiveSkinUnlockerView.h"
#include "game/lootbox/LootBoxWindow.h"
#include "game/lootbox/RewardWindow.h"
#include "game/puzzle/Block.h"
#include "game/puzzle/Player.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ILevelContext.h"
#include "kernel/app/App.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "meta/skins/SkinRevealWindow.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/WindowsManager.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/SimulatedAdWindows.h"
#include "services/rateus/RateUsWindow.h"
#include "tools/levels/LevelSolver.h"

namespace tessary::app {

namespace {

using qorvane::core::HyperCasualGamePhase;

// The names the level-completed window gives its Next button.
bool IsNextButtonName(const std::string& name) { return name == "Next" || name == "NextButton" || name == "Next Button"; }

// The active, interactable Next button of a shown window, or null.
platform::ui::Button* FindNextButton() {
    platform::World* world = platform::World::Current();
    if (!world) return nullptr;
    for (platform::ui::Button* button : world->FindObjectsOfType<platform::ui::Button>()) {
        platform::GameObject* object = button->gameObject();
        if (!object || !object->activeInHierarchy() || !button->IsInteractable()) continue;
        if (IsNextButtonName(object->name())) return button;
    }
    return nullptr;
}

// The level as the slide rules see it: every tile under the level root with its world position.
tools::LevelGrid GridOf(platform::GameObject& root, platform::Vector3 piece) {
    tools::LevelGrid grid;
    grid.name = root.name();
    for (core::Block* block : root.GetComponentsInChildren<core::Block>(false)) {
        tools::GridTile tile;
        tile.position = block->transform().position();
        tile.isUntouchable = block->IsUntouchable();
        tile.isEdgeBlock = block->IsEdgeBlock();
        grid.tiles.push_back(tile);
    }
    grid.start = piece;
    return grid;
}

// Frames of a completed level within which a full skin bar must offer its skin.
constexpr int kRevealWaitFrames = 360;

// A shown window whose show or hide batch has ended.
bool ShownAndStill(vantor::core::Window* window) {
    return window && window->IsShown() && window->gameObject()->activeInHierarchy() &&
           !(window->Manager() && window->Manager()->IsShowingAnimation());
}

// The centre of an active, interactable button, or null.
platform::ui::RectTransform* TappableRect(platform::ui::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return nullptr;
    return dynamic_cast<platform::ui::RectTransform*>(&button->transform());
}

platform::ui::Button* ButtonOf(const vantor::core::GenericButton& field) {
    platform::GameObject* object = field.SceneObject();
    return object ? object->GetComponent<platform::ui::Button>() : nullptr;
}

}  // namespace

Autoplay::Autoplay(Settings settings, DragDriver& drags) : settings_(settings), drags_(drags) {}

Autoplay::~Autoplay() { Detach(); }

void Autoplay::Attach(platform::Runtime& runtime) {
    Detach();
    runtime_ = &runtime;
    hook_ = runtime.AddHook(platform::FrameSlot::Autoplay, [this] { Frame(); });
}

void Autoplay::Detach() {
    if (runtime_ && platform::Runtime::Current() == runtime_) runtime_->RemoveCallback(hook_);
    runtime_ = nullptr;
    hook_ = 0;
}

void Autoplay::Quit(int code) {
    if (quitRequested_) return;
    quitRequested_ = true;
    if (runtime_) runtime_->application().Quit(code);
}

core::Player* Autoplay::PieceOf(platform::GameObject& root) {
    if (pieceLevel_.Get() == &root) {
        if (core::Player* piece = piece_.Get()) {
            platform::GameObject* object = piece->gameObject();
            if (object && !piece->destroyed() && object->activeInHierarchy()) {
                platform::GameObject* up = object;
                while (up && up != &root) up = up->parentObject();
                if (up) return piece;
            }
        }
    }
    core::Player* piece = root.GetComponentInChildren<core::Player>();
    pieceLevel_.Reset(&root);
    piece_.Reset(piece);
    return piece;
}

void Autoplay::Frame() {
    if (quitRequested_) return;
    vantor::core::App* app = vantor::core::App::Core();
    // The App's own look-up (a map by type) is asked every frame, so that an unloaded module is
    // seen at once.
    std::shared_ptr<qorvane::core::IHyperCasualGame> game =
        app ? app->GetModule<qorvane::core::IHyperCasualGame>() : nullptr;
    // A run with no game to play (or one that stopped moving) ends rather than running for ever.
    if (settings_.stallFrames > 0 && ++stall_ > settings_.stallFrames) {
        const std::string where = game ? "phase " + std::string(qorvane::core::PhaseName(game->CurrentPhase().Value()))
                                       : std::string("no game-shell module");
        platform::Log::Error("Autoplay: no progress in " + std::to_string(settings_.stallFrames) + " frames (" + where +
                             "); giving up");
        Quit(1);
        return;
    }
    if (!game) return;

    const HyperCasualGamePhase phase = game->CurrentPhase().Value();
    if (int(phase) != lastPhase_) {
        if (phase == HyperCasualGamePhase::LevelCompleted) {
            ++completed_;
            stall_ = 0;
            platform::Log::Info("Autoplay: level " + std::to_string(game->CurrentLevelNumber()) + " completed (" +
                                std::to_string(completed_) + " in this run)");
        }
        lastPhase_ = int(phase);
        framesInCompleted_ = 0;
        pressesInCompleted_ = 0;
        skinFrames_ = 0;
        skinTaps_ = 0;
        readyFrames_ = 0;
    }

    // An ad drawn over the game takes every press and swipe until it ends by itself: a swipe made
    // under it is lost (a plan played with swipes missing can leave the level where no swipe list
    // finishes it), and a tap meant for a window under it never arrives.
    if (settings_.play && AdOnScreen()) return;

    // The rate-us prompt (asked after a completed level) covers whatever else is up.
    if (settings_.play && drags_.Idle() && waitFrames_ == 0 && DeclineRateUs()) {
        stall_ = 0;
        return;
    }

    switch (phase) {
        case HyperCasualGamePhase::IsPlaying: {
            qorvane::hypercasual::views::ILevelContext* level = game->CurrentLevel();
            platform::GameObject* root = level ? level->Root() : nullptr;
            if (!root) return;
            core::Player* piece = PieceOf(*root);
            // The transition's cover is UI: a press on it makes no swipe.
            vantor::core::IWindowsManager* windows = app->Windows();
            const bool standing =
                piece && piece->skinView() && !piece->CanMove() && !(windows && windows->IsInTransition());
            if (settings_.levels && completed_ >= *settings_.levels) {
                // The next level stands ready: end the run once the camera has framed it.
                if (!standing) {
                    readyFrames_ = 0;
                } else if (++readyFrames_ >= settings_.settleFrames) {
                    platform::Log::Info("Autoplay: " + std::to_string(completed_) + " levels completed; closing");
                    Quit(0);
                }
                return;
            }
            // A skin reveal left up would take the swipes.
            if (settings_.play && CloseSkinReveal()) return;
            if (settings_.play && standing) Play(*root, *piece);
            return;
        }
        case HyperCasualGamePhase::LevelCompleted: {
            if (!settings_.play) return;
            ++framesInCompleted_;
            if (!drags_.Idle()) return;
            if (waitFrames_ > 0) {
                --waitFrames_;
                return;
            }
            // The window takes a moment to show; its button answers once it is up.
            if (framesInCompleted_ < 30) return;
            // A full skin bar reveals its skin first: it is taken (or declined) before Next, and
            // the frames spent on it do not count against the Next button.
            if (PressRevealedSkin()) {
                stall_ = 0;
                skinFrames_ = framesInCompleted_;
                waitFrames_ = 30;
                return;
            }
            if (PressNext()) {
                stall_ = 0;
                waitFrames_ = 60;
                return;
            }
            // Once a press went through, a slow way on is the stall check's to judge.
            if (pressesInCompleted_ == 0 && framesInCompleted_ - skinFrames_ >= settings_.nextButtonFrames) {
                platform::Log::Error("Autoplay: no Next button came up in " + std::to_string(settings_.nextButtonFrames) +
                                     " frames of the completed level " + std::to_string(game->CurrentLevelNumber()) +
                                     "; giving up");
                Quit(1);
            }
            return;
        }
        case HyperCasualGamePhase::InTransition: {
            // The end-of-level steps run in the transition: the chest room, the loot box.
            if (!settings_.play || !drags_.Idle()) return;
            if (waitFrames_ > 0) {
                --waitFrames_;
                return;
            }
            if (PressEndOfLevelWindows()) {
                stall_ = 0;
                waitFrames_ = 45;
            }
            return;
        }
        default:
            return;
    }
}

void Autoplay::Play(platform::GameObject& root, core::Player& piece) {
    if (!drags_.Idle()) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (plannedLevel_.Get() != &root) {
        plannedLevel_.Reset(&root);
        plan_.clear();
        planned_ = 0;
        replans_ = 0;
    }
    if (planned_ >= plan_.size()) {
        // A plan that was played through without completing the level (a swipe made by hand in
        // between) is made again from where the piece stands.
        if (replans_ >= 3) return;
        ++replans_;
        ++plansMade_;
        tools::SolveResult solved = tools::LevelSolver::Solve(GridOf(root, piece.transform().position()));
#if defined(__GLIBC__)
        // The search's lists are freed by now; give their pages back instead of keeping them for a
        // search that comes only with the next level.
        malloc_trim(0);
#endif
        if (!solved.Solved()) {
            platform::Log::Error("Autoplay: the level " + root.name() + " cannot be solved: " + solved.message);
            replans_ = 3;
            return;
        }
        platform::Log::Info("Autoplay: " + root.name() + ": " + tools::SwipeListText(solved.swipes));
        plan_ = std::move(solved.swipes);
        planned_ = 0;
        if (plan_.empty()) return;
    }
    drags_.Queue(plan_[planned_++]);
    ++swipesSent_;
    stall_ = 0;
    // The drag takes three frames; the piece takes the swipe when the move arrives and stands
    // still again only after its slide.
    waitFrames_ = 2;
}

void Autoplay::Tap(platform::ui::RectTransform& rect) {
    const platform::Rect screen = rect.screenRect();
    drags_.QueueTap({screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f});
}

bool Autoplay::PressEndOfLevelWindows() {
    platform::World* world = platform::World::Current();
    if (!world) return false;
    auto shownAndStill = ShownAndStill;
    auto tapClose = [this](vantor::core::Window* window) { return TapClose(*window); };
    // A skin granted by a chest opens its reveal window over the room.
    if (CloseSkinReveal()) return true;
    using qorvane::hypercasual::ui::ChestsWindow;
    using qorvane::hypercasual::ui::ChestView;
    using qorvane::hypercasual::ui::LootBoxWindow;
    using qorvane::hypercasual::ui::RewardWindow;
    // The candidates: the windows shown so far, or without a windows manager every one in the scene.
    std::vector<ChestsWindow*> rooms;
    std::vector<LootBoxWindow*> offers;
    std::vector<RewardWindow*> rewards;
    if (const auto* shown = ShownWindows()) {
        for (const auto& ref : *shown) {
            vantor::core::Window* window = ref.Get();
            if (!window || !window->IsShown()) continue;
            if (auto* room = dynamic_cast<ChestsWindow*>(window))
                rooms.push_back(room);
            else if (auto* offer = dynamic_cast<LootBoxWindow*>(window))
                offers.push_back(offer);
            else if (auto* reward = dynamic_cast<RewardWindow*>(window))
                rewards.push_back(reward);
        }
    } else {
        rooms = world->FindObjectsOfType<ChestsWindow>();
        offers = world->FindObjectsOfType<LootBoxWindow>();
        rewards = world->FindObjectsOfType<RewardWindow>();
    }
    for (ChestsWindow* room : rooms) {
        if (!shownAndStill(room)) continue;
        qorvane::hypercasual::behaviours::ChestSystem* system = room->Arguments.Get();
        if (system && system->KeyBalance() > 0) {
            for (const auto& ref : room->chests) {
                ChestView* chest = ref.Get();
                if (!chest || chest->GetValue().opened || chest->IsOpening() ||
                    system->IsRewarded(chest->GetValue().index))
                    continue;
                if (!chest->gameObject()->activeInHierarchy()) continue;
                auto* rect = dynamic_cast<platform::ui::RectTransform*>(&chest->transform());
                if (!rect) continue;
                Tap(*rect);
                ++chestsOpened_;
                platform::Log::Info("Autoplay: chest " + std::to_string(chest->GetValue().index) + " tapped (" +
                                    std::to_string(system->KeyBalance()) + " keys)");
                return true;
            }
        }
        return tapClose(room);
    }
    for (auto* offer : offers)
        if (shownAndStill(offer)) return tapClose(offer);
    for (auto* reward : rewards)
        if (shownAndStill(reward)) return tapClose(reward);
    return false;
}

bool Autoplay::TapClose(vantor::core::Window& window) {
    platform::ui::RectTransform* rect = TappableRect(window.closeButton.Get());
    if (!rect) return false;
    Tap(*rect);
    return true;
}

// The skin reveal window of the window layer's stack (where it shows), or null: a look at the
// stack, cheap enough for every frame of play.
qorvane::skinmanager::SkinRevealWindow* Autoplay::ShownSkinReveal() const {
    vantor::core::App* app = vantor::core::App::Core();
    vantor::core::IWindowsManager* windows = app ? app->Windows() : nullptr;
    if (!windows) return nullptr;
    for (vantor::core::IWindow* window : windows->GetWindowStack(vantor::core::CanvasType::Window))
        if (auto* reveal = dynamic_cast<qorvane::skinmanager::SkinRevealWindow*>(window); reveal && reveal->IsShown())
            return reveal;
    return nullptr;
}

bool Autoplay::DeclineRateUs() {
    vantor::core::App* app = vantor::core::App::Core();
    vantor::core::IWindowsManager* windows = app ? app->Windows() : nullptr;
    if (!windows) return false;
    for (vantor::core::IWindow* window : windows->GetWindowStack(vantor::core::CanvasType::Window)) {
        auto* prompt = dynamic_cast<qorvane::rateus::RateUsWindow*>(window);
        if (!prompt || !prompt->IsShown()) continue;
        if (!ShownAndStill(prompt)) return true;
        platform::ui::RectTransform* rect = TappableRect(prompt->notDecidedButton.Get());
        if (!rect) return true;
        Tap(*rect);
        ++rateUsDeclined_;
        waitFrames_ = 30;
        platform::Log::Info("Autoplay: rate-us prompt declined");
        return true;
    }
    return false;
}

bool Autoplay::CloseSkinReveal() {
    qorvane::skinmanager::SkinRevealWindow* reveal = ShownSkinReveal();
    if (!reveal || !ShownAndStill(reveal) || !TapClose(*reveal)) return false;
    ++skinsRevealed_;
    platform::Log::Info("Autoplay: skin reveal closed");
    return true;
}

bool Autoplay::PressRevealedSkin() {
    if (CloseSkinReveal()) return true;
    // A reveal window on its way in or out: Next waits for it.
    if (ShownSkinReveal()) return true;
    platform::World* world = platform::World::Current();
    if (!world) return false;
    std::shared_ptr<qorvane::core::IProgressiveSkinUnlocker> unlocker = tessary::core::DecorLookups::Unlocker();
    if (!unlocker || unlocker->AllSkinsUnlocked() || !unlocker->NewSkinAvailable()) return false;
    using qorvane::hypercasual::ui::ProgressiveSkinUnlockerView;
    for (ProgressiveSkinUnlockerView* view : world->FindObjectsOfType<ProgressiveSkinUnlockerView>()) {
        if (!view->gameObject()->activeInHierarchy()) continue;
        // Take the skin; when a take did not go through, decline it.
        platform::ui::RectTransform* get = TappableRect(ButtonOf(view->getSkinButton));
        platform::ui::RectTransform* lose = TappableRect(ButtonOf(view->loseSkinButton));
        if (get && skinTaps_ == 0) {
            Tap(*get);
            ++skinTaps_;
            platform::Log::Info("Autoplay: revealed skin taken");
            return true;
        }
        if (lose && skinTaps_ > 0) {
            Tap(*lose);
            ++skinTaps_;
            platform::Log::Info("Autoplay: revealed skin declined");
            return true;
        }
        // The bar is still filling or the reveal still playing: wait for its buttons, a while.
        return framesInCompleted_ < kRevealWaitFrames;
    }
    return false;
}

bool Autoplay::AdOnScreen() {
    if (const auto* shown = ShownWindows())
        for (const auto& ref : *shown)
            if (auto* ad = dynamic_cast<qorvane::ads::SimulatedAdWindow*>(ref.Get()); ad && ad->IsShown()) return true;
    return false;
}

const std::vector<platform::Ref<vantor::core::Window>>* Autoplay::ShownWindows() {
    vantor::core::App* app = vantor::core::App::Core();
    vantor::core::IWindowsManager* windows = app ? app->Windows() : nullptr;
    if (!windows) {
        watchedApp_.reset();
        watchedWindows_ = nullptr;
        windowShows_ = {};
        shownWindows_.clear();
        return nullptr;
    }
    // The manager lives as long as its App: a new App (or a new manager in it) is listened to anew.
    std::shared_ptr<vantor::core::App> owner = vantor::core::App::CoreShared();
    if (watchedWindows_ != windows || watchedApp_.expired() || watchedApp_.lock() != owner) {
        watchedApp_ = owner;
        watchedWindows_ = windows;
        shownWindows_.clear();
        // The windows already shown when the autoplay starts to listen.
        if (platform::World* world = platform::World::Current())
            for (vantor::core::Window* window : world->FindObjectsOfType<vantor::core::Window>())
                if (window->IsShown()) shownWindows_.emplace_back(window);
        windowShows_ = windows->OnWindowWillBeShown().Connect([this](vantor::core::IWindow* shown) {
            auto* window = dynamic_cast<vantor::core::Window*>(shown);
            if (!window) return;
            for (const auto& ref : shownWindows_)
                if (ref.Get() == window) return;
            shownWindows_.emplace_back(window);
        });
    }
    // Windows destroyed since are forgotten.
    std::erase_if(shownWindows_, [](const platform::Ref<vantor::core::Window>& ref) { return !ref.Get(); });
    return &shownWindows_;
}

bool Autoplay::PressNext() {
    platform::ui::Button* button = FindNextButton();
    if (!button) return false;
    auto* rect = dynamic_cast<platform::ui::RectTransform*>(&button->transform());
    if (!rect) return false;
    // A press counts once the button itself says it was clicked.
    if (watchedButton_.Get() != button) {
        watchedButton_.Reset(button);
        nextClicks_ = button->onClick.Connect([this] {
            ++nextPresses_;
            ++pressesInCompleted_;
            platform::Log::Info("Autoplay: Next pressed");
        });
    }
    const platform::Rect screen = rect->screenRect();
    drags_.QueueTap({screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f});
    return true;
}

}  // namespace tessary::app
