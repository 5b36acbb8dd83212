/*
 * Drives the level loop: init filters the levels, restores progress and schedules the first load,
 * then levels are loaded, begun, completed or failed, restarted and skipped. The phase ties these
 * together: an operation sets InTransition before its asynchronous work and a settled phase after
 * it. Progress moves in two steps, since completing only marks the completion as pending and
 * Advance counts it, on proceeding or at the next init. Asynchronous callbacks hold a weak copy of
 * alive and leave the members alone once the game is destroyed.
 */
#include "game/shell/HyperCasualGame.h"

#include <limits>

#include "assets/save/ISaveStorage.h"
#include "assets/save/SavedValueCheck.h"
#include "assets/values/BigNumberCodec.h"
#include "assets/views/IViewFactory.h"
#include "game/shell/IBeginLevelHandler.h"
#include "game/shell/ICompleteLevelHandler.h"
#include "game/shell/IEndLevelHandler.h"
#include "game/shell/ILevelContext.h"
#include "game/shell/ShellLookups.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "kernel/app/App.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Checked.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "services/ads/IAdsWrapper.h"

namespace qorvane::hypercasual {

namespace {

using behaviours::ILevelTransition;

// The shell's level transition is a plain pointer to the component that implements it; in a
// template it is written and read as a reference to that component.
void WriteTransition(ILevelTransition* const& value, platform::json::Dom& out, platform::json::WriteContext& ctx) {
    // The interface and Component are separate bases, so a cross cast is needed; a null
    // transition, or one that is no component, is written as a null reference.
    platform::Ref<platform::Component> ref(dynamic_cast<platform::Component*>(value));
    platform::json::ValueCodec<platform::Ref<platform::Component>>::Write(ref, out, ctx);
}

bool ReadTransition(ILevelTransition*& value, const platform::json::Dom& in, platform::json::ReadContext& ctx) {
    platform::Ref<platform::Component> ref;
    if (!platform::json::ValueCodec<platform::Ref<platform::Component>>::Read(ref, in, ctx)) return false;
    value = dynamic_cast<ILevelTransition*>(ref.Get());
    // An empty reference is accepted and reads as null; only a component of the wrong kind is an
    // error.
    if (ref.Get() && !value) return ctx.Error("The referenced component is no level transition");
    return true;
}

}  // namespace

using core::HyperCasualGamePhase;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

namespace {

// Failed preconditions come back as an already rejected promise, not as a throw, and callers
// return it before they change the phase.
IPromisePtr<> Refuse(std::string message) {
    return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(std::move(message)));
}

}  // namespace

HyperCasualGame::HyperCasualGame() {
    instantiate = [](const platform::GameObject& original) { return platform::Instantiate(&original); };
}

HyperCasualGame::~HyperCasualGame() { *alive = false; }

// The order counts: the level list is filtered first because the progress check needs its size,
// and the handler chains are gathered before the start-up load that may end in BeginLevel. With no
// usable level it rejects before anything is registered or scheduled.
IPromisePtr<> HyperCasualGame::GetInitPromise() {
    if (!config) config = GetModuleConfig<HyperCasualConfig>();
    levels.clear();
    if (config) {
        for (const auto& link : config->levels) {
            const std::string path = link ? std::string(link->GetPath()) : std::string("null");
            // Without a transition the CanLoad test is skipped. Indexes refer to the filtered
            // list: if the second of three levels is dropped, the third gets index 1.
            if (link && !link->IsEmpty() && (!levelTransition || levelTransition->CanLoad(*link))) {
                levels.push_back(link);
            } else {
                platform::Log::Warning("The level " + path +
                                       " is not in the content; the level list goes on without it");
            }
        }
    }
    // Switches Levels() from the config's list to the filtered one, even when that is empty.
    levelsChecked = true;
    if (!config || levels.empty()) {
        platform::Log::Error("HyperCasualConfig doesn't have any levels specified. Add at least one level!");
        return Refuse("HyperCasualGame: Installation is invalid");
    }
    // resetProgress is honoured only inside the authoring editor, which this build does not have.
    if (vantor::core::ISaveStorage* storage = ShellLookups::Storage()) {
        state = storage->LoadOrCreateNew<model::HyperCasualState>(
            [] { return std::make_shared<model::HyperCasualState>(); });
        if (!state) state = std::make_shared<model::HyperCasualState>();
        std::weak_ptr<bool> weak = alive;
        // The storage gets the current record through the member, or null once the game is gone;
        // Unload uses the token to withdraw this.
        producerToken = storage->RegisterState<model::HyperCasualState>([this, weak] {
            return weak.expired() ? std::shared_ptr<model::HyperCasualState>() : state;
        });
    }
    CheckSavedProgress();
    SetPhase(HyperCasualGamePhase::ReadyToBegin);

    // Gathered only at init, so handlers added to the object later are not in the chains. Without
    // a game object the map stays empty and RunChain resolves at once.
    gameLoopHandlers.clear();
    if (platform::GameObject* own = gameObject()) {
        gameLoopHandlers[typeid(ICompleteLevelHandler)] = GameLoopHandlerChain::Collect<ICompleteLevelHandler>(*own);
        gameLoopHandlers[typeid(IBeginLevelHandler)] = GameLoopHandlerChain::Collect<IBeginLevelHandler>(*own);
        gameLoopHandlers[typeid(IEndLevelHandler)] = GameLoopHandlerChain::Collect<IEndLevelHandler>(*own);
    }

    std::weak_ptr<bool> weak = alive;
    vantor::core::App::ExecuteOnLoad([this, weak] {
        if (!weak.expired()) StartUpLoad();
    });
    // Says nothing about the start-up load, whose outcome is not reported through this promise.
    return Promise<>::Resolved();
}

// Needs a non-empty level list, which init has ensured, as the upper bound of the index is
// LevelCount() - 1.
void HyperCasualGame::CheckSavedProgress() {
    constexpr std::string_view record = model::HyperCasualState::kTypeName;
    state->completedLevelsCount = vantor::core::CheckSavedRange(record, "completedLevelsCount",
                                                                state->completedLevelsCount, 0,
                                                                std::numeric_limits<int>::max());
    state->lastPlayedLevelIndex =
        vantor::core::CheckSavedRange(record, "lastPlayedLevelIndex", state->lastPlayedLevelIndex, 0, LevelCount() - 1);
    if (state->completionPending) {
        // The last run completed the level due and ended before the player went on from it.
        Advance();
        platform::Log::Info(platform::Format("The level completed before the last close counts: going on to level {0}",
                                             CurrentLevelNumber()));
    }
}

// Counts one completed level and clears the pending mark, so the same completion is not counted
// again at the next init. With 5 levels, going from 3 to 4 keeps the saved index, while going from
// 4 to 5 draws one. The draw is kept in the record, so restarting gives the same level and not a
// new draw.
void HyperCasualGame::Advance() {
    state->completedLevelsCount = platform::SaturatingAdd(state->completedLevelsCount, 1);
    state->completionPending = false;
    const int count = LevelCount();
    if (state->completedLevelsCount >= count) state->lastPlayedLevelIndex = random->Range(0, count - 1);
}

// A failed write is logged and goes no further, so CompleteLevel can still reach its final phase.
void HyperCasualGame::WriteSave() {
    vantor::core::ISaveStorage* storage = ShellLookups::Storage();
    if (!storage) return;
    try {
        storage->WriteSaveToDisk();
    } catch (...) {
        platform::Log::Exception(std::current_exception());
    }
}

void HyperCasualGame::Unload() {
    // A zero token means no producer is registered, so a repeated Unload has nothing to remove.
    if (producerToken != 0) {
        if (vantor::core::ISaveStorage* storage = ShellLookups::Storage())
            storage->RemoveOnBeforeSave(producerToken);
        producerToken = 0;
    }
    BehaviourModule::Unload();
}

void HyperCasualGame::StartUpLoad() {
    // Turning the scene load off turns the level load off too, because the level is loaded from
    // the scene's callback.
    if (!config->loadSceneOnInit) return;
    std::weak_ptr<bool> weak = alive;
    LoadActiveScene()->Done([this, weak] {
        if (weak.expired() || !config->loadLevelOnInit) return;
        LoadCurrentLevel();
    });
}

// Null without a live level; LoadLevel then passes null to the transition as the previous level.
views::ILevelContext* HyperCasualGame::CurrentLevel() const {
    if (!HasLevel()) return nullptr;
    return dynamic_cast<views::ILevelContext*>(loadedLevel);
}

// The level is a plain pointer and the root a handle that notices destruction, so the pointer may
// be followed only while the root is still there.
bool HyperCasualGame::HasLevel() const { return loadedLevel && static_cast<bool>(loadedRoot); }

// Only forgets the level; destroying it is left to the transition or to the caller.
void HyperCasualGame::DropLevel() {
    loadedLevel = nullptr;
    loadedRoot = nullptr;
}

// Before init has checked the levels this is the config's unfiltered list. The static empty list
// gives the returned reference something to refer to when there is no config.
const std::vector<std::shared_ptr<vantor::core::EngineComponentLink>>& HyperCasualGame::Levels() const {
    static const std::vector<std::shared_ptr<vantor::core::EngineComponentLink>> none;
    if (levelsChecked) return levels;
    return config ? config->levels : none;
}

int HyperCasualGame::LevelCount() const { return static_cast<int>(Levels().size()); }

// Counts from 1 and runs on past the end of the list: with 5 levels and 7 completed it is 8.
int HyperCasualGame::CurrentLevelNumber() const { return platform::SaturatingAdd(state->completedLevelsCount, 1); }

void HyperCasualGame::InvokeEvent(const std::shared_ptr<vantor::core::GlobalEventLink>& link) {
    if (link && !link->IsEmpty()) link->Invoke();
}

IPromisePtr<> HyperCasualGame::LoadScene(std::shared_ptr<vantor::core::ViewLink> sceneLink) {
    // The old scene goes back to the pool before the new one is checked or created, so after a
    // rejected load there is no scene.
    if (loadedScene) {
        loadedScene->ReturnToPool();
        loadedScene = nullptr;
    }
    auto result = Promise<>::Create();
    vantor::core::IViewFactory* views = ShellLookups::Views();
    if (!views || !sceneLink) {
        result->Reject(platform::MakeError<platform::InvalidOperationException>(
            "Cannot load scene without a view factory or a link"));
        return result;
    }
    std::weak_ptr<bool> weak = alive;
    views->CreateAsync<views::SceneView>(
        sceneLink,
        [this, weak, result, sceneLink](views::SceneView* view) {
            if (weak.expired()) return;
            // A created view of another type arrives here as null and becomes a rejection that
            // names the link.
            if (!view) {
                result->Reject(platform::MakeError<platform::InvalidCastException>(
                    "Scene view is not a SceneView: " + sceneLink->GetPath()));
                return;
            }
            // The link, the record and the view are set before the event, so its listeners see the
            // new scene; the promise resolves after them.
            activeSceneLink = sceneLink;
            state->activeScene = sceneLink;
            loadedScene = view;
            onSceneLoaded.Raise(sceneLink);
            result->Resolve();
        },
        [result](const std::exception_ptr& e) { result->Reject(e); });
    return result;
}

// Prefers the scene in the saved record and falls back to the default one. If the saved scene
// fails, the default is tried once and the promise resolves whatever comes of it, so a scene
// failure does not hold back the start-up level.
IPromisePtr<> HyperCasualGame::LoadActiveScene() {
    if (!state->activeScene) {
        if (!config->defaultScene || config->defaultScene->IsEmpty())
            platform::Log::Error("Default scene in HyperCasualConfig is not specified!");
        state->activeScene = config->defaultScene;
    }
    auto result = Promise<>::Create();
    // A copy, because the failure path overwrites state->activeScene and the message still has to
    // name the scene that failed.
    auto link = state->activeScene;
    std::weak_ptr<bool> weak = alive;
    LoadScene(link)
        ->Done([result] { result->Resolve(); })
        .Catch([this, weak, result, link](const std::exception_ptr& e) {
            if (weak.expired()) return;
            platform::Log::Exception(e);
            platform::Log::Error("Cannot load scene " + (link ? link->GetPath() : std::string("null")));
            state->activeScene = config->defaultScene;
            LoadScene(config->defaultScene)->Always([result] { result->Resolve(); });
        });
    return result;
}

// With 5 levels and 2 completed the due index is 2; with 7 completed it is the index kept in
// lastPlayedLevelIndex. Asking repeatedly gives the same level until the progress or the list
// changes.
int HyperCasualGame::DueIndex() {
    const int count = LevelCount();
    if (state->completedLevelsCount < count) return state->completedLevelsCount;
    if (state->lastPlayedLevelIndex < 0 || state->lastPlayedLevelIndex >= count) {
        // The list became shorter than the saved index: draw again as an advance would.
        state->lastPlayedLevelIndex = random->Range(0, count - 1);
    }
    return state->lastPlayedLevelIndex;
}

IPromisePtr<> HyperCasualGame::LoadCurrentLevel() {
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    // Runs after a failed load as well. That failure has dropped the level, so BeginLevel refuses
    // and the caller gets its rejection; with automatic begin off, the promise resolves either
    // way.
    LoadLevel(DueIndex())->Always([this, weak, result] {
        if (weak.expired()) return;
        if (!config->autoBeginLevelAfterLoad) {
            result->Resolve();
            return;
        }
        BeginLevel()->Done([result] { result->Resolve(); }).Catch([result](const std::exception_ptr& e) {
            result->Reject(e);
        });
    });
    return result;
}

// Counts the level and signals it, but loads nothing; SkipLevel, for one, calls LoadCurrentLevel
// right after it.
void HyperCasualGame::ProceedToNextLevel() {
    Advance();
    InvokeEvent(config->proceedToNextLevelEvent);
}

// Puts the level at an index of the filtered list in place of the current one. The transition
// hands back a template, which is checked, copied and loaded; only then does the copy become the
// current level.
IPromisePtr<> HyperCasualGame::LoadLevel(int index) {
    if ((levelTransition && levelTransition->IsInTransition()) || Phase() == HyperCasualGamePhase::InTransition)
        return Refuse("Game in transition!");
    if (index < 0 || index >= LevelCount()) {
        return Promise<>::Rejected(platform::MakeError<platform::IndexOutOfRangeException>(
            platform::Format("Cannot load level at index {0}. Check level list in HyperCasualConfig", index)));
    }
    if (!levelTransition) return Refuse("HyperCasualGame has no level transition");

    // Set before the transition starts, so a second LoadLevel during the work is refused.
    SetPhase(HyperCasualGamePhase::InTransition);
    views::ILevelContext* previous = CurrentLevel();
    auto link = Levels()[static_cast<size_t>(index)];
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;

    // The previous level has been handed to the transition, which disposes it.
    auto fail = [this, weak, result](const std::exception_ptr& e) {
        if (weak.expired()) return;
        DropLevel();
        // The phase is usable again but no level is held: BeginLevel refuses, while another
        // LoadLevel is accepted.
        SetPhase(HyperCasualGamePhase::ReadyToBegin);
        result->Reject(e);
    };

    levelTransition->DoLevelTransition(previous, link)
        ->Done([this, weak, result, index, fail](views::ILevelContext* levelTemplate) {
            if (weak.expired()) return;
            // The template is checked before it is copied, so an unsuitable one leaves no instance
            // behind.
            platform::GameObject* templateRoot = levelTemplate ? levelTemplate->Root() : nullptr;
            auto* internal = templateRoot ? templateRoot->GetComponent<views::IInternalLevelContext>() : nullptr;
            if (!internal) {
                fail(platform::MakeError<platform::InvalidOperationException>(
                    "Level must inherit LevelContext or implement IInternalLevelContext"));
                return;
            }
            platform::GameObject* copy = nullptr;
            try {
                copy = instantiate(*templateRoot);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            // Taken from the copy, not from the template, so that play changes only the instance.
            auto* level = copy ? copy->GetComponent<views::IInternalLevelContext>() : nullptr;
            if (!level) {
                // No member refers to this copy yet, so it has to be destroyed here.
                if (copy) platform::Object::Destroy(copy);
                fail(platform::MakeError<platform::InvalidOperationException>(
                    "Level must inherit LevelContext or implement IInternalLevelContext"));
                return;
            }
            // The handle tells the callbacks whether the copy still exists, so a failed load
            // destroys it only if nothing else has.
            platform::Ref<platform::GameObject> copyRef(copy);
            level->Load()
                ->Done([this, weak, result, index, level, copyRef] {
                    if (weak.expired()) return;
                    loadedLevel = level;
                    loadedRoot = copyRef;
                    state->lastPlayedLevelIndex = index;
                    // Listeners see the new level and index, but the phase is still InTransition,
                    // so a BeginLevel called from one is refused.
                    onLevelLoaded.Raise();
                    SetPhase(HyperCasualGamePhase::ReadyToBegin);
                    result->Resolve();
                })
                .Catch([fail, copyRef](const std::exception_ptr& e) {
                    if (copyRef) platform::Object::Destroy(copyRef.Get());
                    fail(e);
                });
        })
        .Catch([fail, link](const std::exception_ptr& e) {
            platform::Log::Error("Cannot load level from path: " + (link ? link->GetPath() : std::string("null")) +
                                 ". Add this level or reduce levels amount from config");
            fail(e);
        });
    return result;
}

// A chain that was not gathered counts as finished, and a run does not reject, so callers can
// continue with Always.
IPromisePtr<> HyperCasualGame::RunChain(std::type_index chain) {
    auto it = gameLoopHandlers.find(chain);
    if (it == gameLoopHandlers.end()) return Promise<>::Resolved();
    return GameLoopHandlerChain::Run(it->second);
}

// The level's own Begin comes first, then the begin handlers, then the event, and only then does
// the phase become IsPlaying.
IPromisePtr<> HyperCasualGame::BeginLevel() {
    if (Phase() != HyperCasualGamePhase::ReadyToBegin)
        return Refuse(platform::Format("Cannot begin level on phase: {0}", core::PhaseName(Phase())));
    if (!HasLevel()) return Refuse("Cannot begin level, not loaded yet");
    SetPhase(HyperCasualGamePhase::InTransition);
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    loadedLevel->Begin()
        ->Done([this, weak, result] {
            if (weak.expired()) return;
            RunChain(typeid(IBeginLevelHandler))->Always([this, weak, result] {
                if (weak.expired()) return;
                // Invoked while still InTransition, so a listener that calls FailLevel at once is
                // refused.
                InvokeEvent(config->beginLevelEvent);
                SetPhase(HyperCasualGamePhase::IsPlaying);
                result->Resolve();
            });
        })
        .Catch([this, weak, result](const std::exception_ptr& e) {
            if (weak.expired()) return;
            // Back to the phase it came from with the level still held, so the begin can be tried
            // again.
            SetPhase(HyperCasualGamePhase::ReadyToBegin);
            result->Reject(e);
        });
    return result;
}

IPromisePtr<> HyperCasualGame::CompleteLevel() {
    // More than one phase is accepted here, so the starting one is remembered for a failed
    // Complete to restore.
    const HyperCasualGamePhase from = Phase();
    if (from == HyperCasualGamePhase::LevelCompleted)
        return Refuse(platform::Format("Cannot complete level on phase: {0}", core::PhaseName(from)));
    if (!HasLevel()) return Refuse("Cannot complete level, not loaded yet");
    SetPhase(HyperCasualGamePhase::InTransition);
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    loadedLevel->Complete()
        ->Done([this, weak, result] {
            if (weak.expired()) return;
            // The completion handlers finish before the end handlers start; FailLevel runs only
            // the latter.
            RunChain(typeid(ICompleteLevelHandler))->Always([this, weak, result] {
                if (weak.expired()) return;
                RunChain(typeid(IEndLevelHandler))->Always([this, weak, result] {
                    if (weak.expired()) return;
                    // Must come before the events. If a listener proceeds at once, Advance clears
                    // the mark; setting it afterwards would make the next init count the same
                    // level twice.
                    state->completionPending = true;
                    InvokeEvent(config->completeLevelEvent);
                    onLevelCompleted.Raise();
                    // The listeners just called may have destroyed this game. The save follows
                    // them so that what they changed in their own saved records can be part of it.
                    if (weak.expired()) return;
                    // The completion's records are final: a kill from here on keeps the level.
                    WriteSave();
                    SetPhase(HyperCasualGamePhase::LevelCompleted);
                    result->Resolve();
                });
            });
        })
        .Catch([this, weak, result, from](const std::exception_ptr& e) {
            if (weak.expired()) return;
            SetPhase(from);
            result->Reject(e);
        });
    return result;
}

// Leaves the progress alone, so the failed level stays the due one and RestartLevel loads it
// again.
IPromisePtr<> HyperCasualGame::FailLevel() {
    if (Phase() != HyperCasualGamePhase::IsPlaying)
        return Refuse(platform::Format("Cannot fail on phase: {0}", core::PhaseName(Phase())));
    if (!HasLevel()) return Refuse("Cannot fail level, not loaded yet");
    SetPhase(HyperCasualGamePhase::InTransition);
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    loadedLevel->Fail()
        ->Done([this, weak, result] {
            if (weak.expired()) return;
            RunChain(typeid(IEndLevelHandler))->Always([this, weak, result] {
                if (weak.expired()) return;
                SetPhase(HyperCasualGamePhase::LevelFailed);
                result->Resolve();
            });
        })
        .Catch([this, weak, result](const std::exception_ptr& e) {
            if (weak.expired()) return;
            SetPhase(HyperCasualGamePhase::IsPlaying);
            result->Reject(e);
        });
    return result;
}

// Loads the due level again without advancing. The separate flag covers load and begin as one
// operation, since the phase returns to ReadyToBegin between the two.
IPromisePtr<> HyperCasualGame::RestartLevel() {
    if (isRestarting) return Refuse("Already restarting!");
    isRestarting = true;
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    LoadCurrentLevel()
        ->Done([this, weak, result] {
            // The flag is cleared before the promise settles, so a callback on the result may
            // start another restart.
            if (!weak.expired()) isRestarting = false;
            result->Resolve();
        })
        .Catch([this, weak, result](const std::exception_ptr& e) {
            if (!weak.expired()) isRestarting = false;
            result->Reject(e);
        });
    return result;
}

// Allowed while playing or after a failure. The phase does not change while the ad is showing, so
// the flag alone keeps a second skip out.
IPromisePtr<> HyperCasualGame::SkipLevel() {
    if (isSkippingLevel) return Refuse("Game in transition!");
    const HyperCasualGamePhase phase = Phase();
    if (phase != HyperCasualGamePhase::IsPlaying && phase != HyperCasualGamePhase::LevelFailed)
        return Refuse(platform::Format("Cannot skip level on phase: {0}", core::PhaseName(phase)));
    auto ads = ShellLookups::Ads();
    if (!ads) return Promise<>::Rejected(platform::MakeError<platform::Exception>("Ad not watched"));

    isSkippingLevel = true;
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    auto ad = ads->ShowRewardedAd(std::string("skip_level"), true);
    ad->Done([this, weak, result](bool watched) {
        if (weak.expired()) return;
        // Cleared on each outcome of the ad, before the result settles; the load that follows is
        // guarded by the phase.
        isSkippingLevel = false;
        if (!watched) {
            result->Reject(platform::MakeError<platform::Exception>("Ad not watched"));
            return;
        }
        // A skipped level counts as completed: with 3 completed the count becomes 4 before the
        // next level is loaded.
        ProceedToNextLevel();
        LoadCurrentLevel()->Done([result] { result->Resolve(); }).Catch([result](const std::exception_ptr& e) {
            result->Reject(e);
        });
    });
    // The ad's own error is replaced, so a missing ads service, an unwatched ad and a failed ad
    // all reject with the same message.
    ad->Catch([this, weak, result](const std::exception_ptr&) {
        if (weak.expired()) return;
        isSkippingLevel = false;
        result->Reject(platform::MakeError<platform::Exception>("Ad not watched"));
    });
    return result;
}

// The transition is the only field bound here, with its own writer and reader because the member
// is an interface pointer.
void HyperCasualGame::Describe(platform::json::RecordBuilder<HyperCasualGame>& record) {
    record.Base<vantor::core::BehaviourModule>()
        .Interface<qorvane::core::IHyperCasualGame>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(HyperCasualConfig::kTypeName))
        .Field("levelTransition", &HyperCasualGame::levelTransition, &WriteTransition, &ReadTransition);
}

}  // namespace qorvane::hypercasual
