/*
 * Builds the surroundings in which shell code runs under test, with fakes that answer within the
 * call unless told to wait. ShellTest boots the runtime and installs lookup hooks that lead to the
 * views, the timer and the game; StoredShellTest installs a fuller set with the shell, the save
 * storage and the ads. The hooks capture the fixture and read its members when called, so a test
 * may set those after construction. FakeViews and FakeTransition queue their answers while slow or
 * hold is set, and Release runs them.
 */
#pragma once
// A runtime with a real frame timer, captured logs, and a view factory fake whose templates are
// names: a link makes a TestView; a missing template fails, a slow one answers when released.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/save/SaveStorageManager.h"
#include "assets/views/IView.h"
#include "assets/views/IViewFactory.h"
#include "game/shell/HyperCasualConfig.h"
#include "game/shell/HyperCasualGame.h"
#include "game/shell/ILevelChild.h"
#include "game/shell/ILevelTransition.h"
#include "game/shell/ShellLookups.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "services/ads/IAdsWrapper.h"
#include "tests/support/TempFolder.h"

namespace shelltest {

using vantor::core::IView;
using vantor::core::ViewLink;

// A pooled view that is also a level child, and remembers which level initialised it. The using
// declaration keeps the inherited Init overloads visible, which the Init methods declared here
// would otherwise hide.
struct TestView : platform::Component, IView, qorvane::hypercasual::views::ILevelChild {
    using qorvane::hypercasual::views::ILevelChild::Init;
    void Init(vantor::core::IViewPool&) override {}
    void TakeFromPool() override { taken = true; }
    void ReturnToPool() override {
        if (!taken) return;  // pools take back active items only
        taken = false;
        // Counts returns that took effect: two calls in a row without a TakeFromPool between them
        // add 1.
        ++returns;
        // Detached from the level's object, so a returned view is no longer part of the tree the
        // level destroys.
        gameObject()->transform().SetParent(nullptr, false);
    }
    void Process(float) override {}
    platform::GameObject* GetRoot() override { return gameObject(); }
    void Init(qorvane::hypercasual::views::ILevelContext& level) override { initWith = &level; }

    bool taken = false;
    int returns = 0;
    // Not owned; stays null for a view that was spawned without being given a level.
    qorvane::hypercasual::views::ILevelContext* initWith = nullptr;
};

class FakeViews : public vantor::core::Module, public vantor::core::IViewFactory {
public:
    // Link paths that fail to load, compared as whole strings.
    std::vector<std::string> missing;
    bool slow = false;
    std::vector<std::function<void()>> pendingLoads;
    // In order of creation. Views stay listed after they are returned, so a test can still inspect
    // them.
    std::vector<TestView*> made;

    bool IsLoaded(const std::shared_ptr<ViewLink>&) const override { return !slow; }
    // Ignores slow: a direct request is answered at once, with null for a missing path.
    IView* CreateView(const std::shared_ptr<ViewLink>& link, std::string_view) override {
        if (IsMissing(link)) return nullptr;
        return Make(link);
    }
    vantor::core::IPromisePtr<> WarmUpView(const std::shared_ptr<ViewLink>&, int, std::string_view) override {
        return vantor::core::Promise<>::Resolved();
    }
    void CreateViewAsync(const std::shared_ptr<ViewLink>& link, ViewAction onLoad, FailCallback onError,
                         std::string_view) override {
        auto answer = [this, link, onLoad, onError] {
            // Checked when the answer runs, not when it was asked for, so a path added to missing
            // before Release still fails a queued load.
            if (IsMissing(link)) {
                if (onError) onError(platform::MakeError<platform::Exception>("missing template " + link->GetPath()));
                return;
            }
            onLoad(Make(link));
        };
        if (slow)
            pendingLoads.push_back(answer);
        else
            answer();
    }
    void ReturnEverythingToPool() override {}
    IView* FindActiveView(const std::shared_ptr<ViewLink>&) override { return nullptr; }

    void Release() {
        // The list is moved out first, because a callback may ask for another view. While slow is
        // set, that request goes to the new list and waits for the next Release.
        auto loads = std::move(pendingLoads);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        pendingLoads.clear();
        for (auto& load : loads) load();
    }

private:
    bool IsMissing(const std::shared_ptr<ViewLink>& link) const {
        for (const auto& m : missing)
            if (link->GetPath() == m) return true;
        return false;
    }
    TestView* Make(const std::shared_ptr<ViewLink>& link) {
        auto* go = platform::GameObject::Create(link->GetPath());
        auto* view = go->AddComponent<TestView>();
        // Handed out as taken, since ReturnToPool would ignore it otherwise.
        view->TakeFromPool();
        made.push_back(view);
        return view;
    }
};

struct ShellTest : ::testing::Test {
    // Declared before the runtime and so destroyed after it, which keeps the capture in place for
    // the runtime's whole life.
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    vantor::core::CoroutineTimer* timer = nullptr;
    std::shared_ptr<FakeViews> views = std::make_shared<FakeViews>();
    qorvane::core::IHyperCasualGame* game = nullptr;

    ShellTest() {
        runtime.Boot();
        timer = vantor::core::CoroutineTimer::Create();
        qorvane::hypercasual::ShellLookups::Hooks hooks;
        // The hooks hold a pointer to this fixture, which is why the destructor resets them.
        hooks.views = [this]() -> vantor::core::IViewFactory* { return views.get(); };
        hooks.timer = [this]() -> vantor::core::ITimer* { return timer; };
        hooks.game = [this] { return game; };
        qorvane::hypercasual::ShellLookups::Install(std::move(hooks));
    }
    ~ShellTest() override { qorvane::hypercasual::ShellLookups::Reset(); }

    void Step(int frames = 1) { runtime.StepFrames(frames, 1.0f / 60.0f); }
    static std::shared_ptr<ViewLink> Link(const std::string& path) {
        return vantor::core::Link::Create<ViewLink>(path);
    }
};

// The message (and kind) a promise was rejected with; "<not rejected>" when it was not.
inline std::string Failure(const vantor::core::IPromisePtr<>& promise, platform::ErrorKind* kind = nullptr) {
    std::string message = "<not rejected>";
    promise->Catch([&](const std::exception_ptr& e) {
        // Rethrowing is the way to get from an exception_ptr back to the typed exception and its
        // message.
        try {
            std::rethrow_exception(e);
        } catch (const platform::Exception& ex) {
            message = ex.what();
            if (kind) *kind = ex.Kind();
        } catch (const std::exception& ex) {
            message = ex.what();
        }
    });
    return message;
}

// Loads level templates by link path; a path it does not know fails. Disposes the previous level.
// With `hold` set, the loads wait for Release().
struct FakeTransition : qorvane::hypercasual::behaviours::ILevelTransition {
    std::map<std::string, platform::GameObject*> templates;
    bool hold = false;
    std::vector<std::function<void()>> held;
    int disposals = 0;

    // Level addresses the content does not hold (refused level files).
    std::vector<std::string> notInContent;

    // True exactly as long as loads are held; without hold there is never one in progress.
    bool IsInTransition() const override { return !held.empty(); }
    // Independent of templates: a path without a template passes here, and its load is rejected
    // later.
    bool CanLoad(const vantor::core::EngineComponentLink& level) const override {
        for (const std::string& missing : notInContent)
            if (missing == level.GetPath()) return false;
        return true;
    }
    vantor::core::IPromisePtr<qorvane::hypercasual::views::ILevelContext*> DoLevelTransition(
        qorvane::hypercasual::views::ILevelContext* previous,
        const std::shared_ptr<vantor::core::EngineComponentLink>& link) override {
        using qorvane::hypercasual::views::ILevelContext;
        auto result = vantor::core::Promise<ILevelContext*>::Create();
        // The old level is disposed before the new one is looked up, so it is gone even if the
        // load then fails. The dispose is not waited for.
        if (previous) {
            ++disposals;
            previous->Dispose();
        }
        // The path is copied, but the template is looked up when this runs, so one added while the
        // load is held is still found.
        auto finish = [this, result, path = link->GetPath()] {
            auto it = templates.find(path);
            if (it == templates.end())
                result->Reject(platform::MakeError<platform::KeyNotFoundException>("No template " + path));
            else
                result->Resolve(it->second->GetComponent<ILevelContext>());
        };
        if (hold)
            held.push_back(finish);
        else
            finish();
        return result;
    }
    void Release() {
        // Emptied before the loads finish, so IsInTransition already answers false inside their
        // callbacks, unless one of them starts another held load.
        auto pending = std::move(held);
        held.clear();
        for (auto& f : pending) f();
    }
    // One template object per path, carrying a TLevel, listed in the config's levels in that order.
    template <typename TLevel>
    void AddLevels(qorvane::hypercasual::HyperCasualConfig& config, std::initializer_list<const char*> paths) {
        for (const char* path : paths) {
            config.levels.push_back(vantor::core::Link::Create<vantor::core::EngineComponentLink>(path));
            auto* t = platform::GameObject::Create(path);
            t->AddComponent<TLevel>();
            // A repeated path would be listed twice in the config, but only the last object made
            // for it would stay in the map.
            templates[path] = t;
        }
    }
};

// A shell under test with its save storage: preferences in a temporary folder, a save storage
// over them, and lookups that answer the shell, the storage and the fixture's ads module.
struct StoredShellTest : ShellTest {
    // Must come before folder, which refers into it, and before storage, which works over these
    // preferences.
    testsupport::TempPrefs tempPrefs;
    const std::filesystem::path& folder = tempPrefs.folder();
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    qorvane::hypercasual::HyperCasualGame* shell = nullptr;

    explicit StoredShellTest(const std::string& folderPrefix) : tempPrefs(folderPrefix) {
        OpenStorage();
        // ShellTest has already installed hooks, but without storage or ads; this set is installed
        // after it, and its game is the shell member.
        qorvane::hypercasual::ShellLookups::Hooks hooks;
        hooks.views = [this]() -> vantor::core::IViewFactory* { return views.get(); };
        hooks.timer = [this]() -> vantor::core::ITimer* { return timer; };
        hooks.game = [this]() -> qorvane::core::IHyperCasualGame* { return shell; };
        // Fetched on each call, so after another OpenStorage the lookups answer the new storage.
        hooks.storage = [this]() -> vantor::core::ISaveStorage* { return storage.get(); };
        // Called when the ads are looked up and not during construction, so an override in a
        // derived fixture is the one that answers.
        hooks.ads = [this] { return Ads(); };
        qorvane::hypercasual::ShellLookups::Install(std::move(hooks));
    }
    // Drops the storage while the temporary preferences and the runtime still exist; ShellTest's
    // destructor resets the hooks after that.
    ~StoredShellTest() override { storage.reset(); }

    // A fresh save storage over the same preferences (what a restart of the game finds).
    void OpenStorage() {
        // The new storage is built first, then the old one is destroyed, and only then does the
        // new one run Init.
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        storage->Init();
    }
    // The ads module the lookups answer.
    virtual std::shared_ptr<qorvane::core::IAdsWrapper> Ads() { return nullptr; }
};

}  // namespace shelltest
