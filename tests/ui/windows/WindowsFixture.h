/*
 * Builds a windows manager that tests drive frame by frame, and records what it does to its
 * windows. A test fills the template map, calls Init, then shows or fetches windows, steps the
 * runtime and compares the recorded calls. The order matters: a template has to be in the map
 * before its window is requested. Window hooks and animations write to one static call log, which
 * the fixture's constructor clears and TakeCalls empties, so an expected list covers what happened
 * since the last clearing.
 */
#pragma once
// A headless windows manager on a runtime: root canvases for the three layers, window templates
// built in code and served by address through the manager's template loader (loads are counted),
// hooks and appear-animation calls recorded in one shared log, captured logs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/WindowTypes.h"
#include "ui/windows/WindowWithArgs.h"
#include "ui/windows/WindowWithArgsAndResult.h"
#include "ui/windows/WindowWithResult.h"
#include "ui/windows/WindowsManager.h"

namespace wintest {

using namespace vantor::core;
using platform::GameObject;
using platform::LogLevel;

// A static inside an inline function is one object for the whole program, so the windows and the
// tests see the same log.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
// The %g format drops trailing zeros, so 0.25 gives "0.25" and 1 gives "1", the forms used in the
// expected lists.
inline std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Records every hook of the window under its object's name.
template <typename Base>
struct Recording : Base {
    std::string Name() const { return this->gameObject()->name(); }
    // The entry is written before the base hook runs, so it comes ahead of anything the base hook
    // records.
    void OnStartShowing() override {
        Calls().push_back("OnStartShowing " + Name());
        Base::OnStartShowing();
    }
    // Unlike OnStartShowing, these three hooks record the call without passing it to Base.
    void OnShown() override { Calls().push_back("OnShown " + Name()); }
    void OnStartHiding() override { Calls().push_back("OnStartHiding " + Name()); }
    void OnHidden() override { Calls().push_back("OnHidden " + Name()); }
};

// An appear animation that records each call.
struct RecordingAnimation : platform::Component, IAppearAnimationHandler {
    static constexpr std::string_view kTypeName = "Tests.RecordingAnimation";
    static constexpr std::string_view kModuleName = "Tests";
    void ProcessShowing(float t) override { Calls().push_back("ProcessShowing " + gameObject()->name() + " " + Num(t)); }
    void ProcessHiding(float t) override { Calls().push_back("ProcessHiding " + gameObject()->name() + " " + Num(t)); }
};

// Declares a recording window that can be fetched by type. The folder and the class name form its
// address: PopP is loaded from "Windows/PopP".
#define WINTEST_WINDOW(Name, Base)                                               \
    struct Name : Recording<Base> {                                              \
        static constexpr std::string_view kTypeName = "Tests." #Name;            \
        static constexpr std::string_view kModuleName = "Tests";                 \
        static constexpr std::string_view kAddrSingletonFolder = "Windows";      \
        using Self = Name;                                                       \
    }

WINTEST_WINDOW(FullA, Window);
WINTEST_WINDOW(FullB, Window);
WINTEST_WINDOW(PopP, Window);
WINTEST_WINDOW(PopQ, Window);
WINTEST_WINDOW(HudW, Window);

struct TextArgs {
    std::string text;
    int minChars = 0;
};
using AskTextBase = WindowWithArgsAndResult<TextArgs, std::string>;
// The base goes through an alias because the comma between its template arguments would split the
// macro argument. Bases with one template argument can be written directly.
WINTEST_WINDOW(AskText, AskTextBase);
WINTEST_WINDOW(AskBool, WindowWithResult<bool>);
WINTEST_WINDOW(Message, WindowWithArgs<std::string>);

// Not marked: cannot be fetched by type.
struct Unmarked : Recording<Window> {
    static constexpr std::string_view kTypeName = "Tests.Unmarked";
    static constexpr std::string_view kModuleName = "Tests";
    using Self = Unmarked;
};

// A hook that throws (the frame loop logs it).
struct Throwing : Recording<Window> {
    static constexpr std::string_view kTypeName = "Tests.Throwing";
    static constexpr std::string_view kModuleName = "Tests";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = Throwing;
    // Throws before anything is recorded, so no "OnStartShowing Throwing" entry appears in the
    // log.
    void OnStartShowing() override { throw std::runtime_error("hook failed"); }
};

inline void RegisterTestTypes() {
    // The registry is shared by the whole test program while a fixture is built for each test, so
    // registration must happen once.
    static bool done = false;
    if (done) return;
    done = true;
    platform::ui::RegisterUiTypes();
    RegisterWindowTypes();
    auto& r = platform::reflect::TypeRegistry::Default();
    platform::json::RegisterRecord<RecordingAnimation>(r).Base<platform::Component>();
    platform::json::RegisterRecord<FullA>(r).Base<Window>();
    platform::json::RegisterRecord<FullB>(r).Base<Window>();
    platform::json::RegisterRecord<PopP>(r).Base<Window>();
    platform::json::RegisterRecord<PopQ>(r).Base<Window>();
    platform::json::RegisterRecord<HudW>(r).Base<Window>();
    // The argument and result bases are skipped here: these windows are registered as deriving
    // directly from Window.
    platform::json::RegisterRecord<AskText>(r).Base<Window>();
    platform::json::RegisterRecord<AskBool>(r).Base<Window>();
    platform::json::RegisterRecord<Message>(r).Base<Window>();
    platform::json::RegisterRecord<Unmarked>(r).Base<Window>();
    platform::json::RegisterRecord<Throwing>(r).Base<Window>();
}

struct WindowsFixture : ::testing::Test {
    // Declared before the runtime, so it is destroyed after it and still captures what is logged
    // while the runtime shuts down.
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    GameObject* managerObject = nullptr;
    WindowsManager* manager = nullptr;
    GameObject* templatesRoot = nullptr;
    std::map<std::string, Window*> templates;  // by address
    // Requests per address, counted before the lookup, so loads that fail are included.
    std::map<std::string, int> loads;

    WindowsFixture() {
        RegisterTestTypes();
        Calls().clear();
        platform::ui::Canvas::SetScreenSize(1000, 2000);
        platform::InputSystem::Main().AttachTo(runtime);
        templatesRoot = GameObject::Create<platform::ui::RectTransform>("Templates");
        // Keeps the templates placed under this root inactive in the hierarchy.
        templatesRoot->SetActive(false);
        managerObject = GameObject::Create<platform::ui::RectTransform>("WindowsManager");
        // The order fixes the child indices under the manager: 0 for HUD, 1 for Window, 2 for
        // Overlay. A test reaches the overlay canvas by its index.
        for (CanvasType type : {CanvasType::HUD, CanvasType::Window, CanvasType::Overlay}) {
            GameObject* canvas =
                GameObject::Create<platform::ui::RectTransform>(CanvasTypeName(type) + "Canvas", &managerObject->transform());
            canvas->AddComponent<platform::ui::Canvas>();
            canvas->AddComponent<RootCanvas>()->SetType(type);
        }
        manager = managerObject->AddComponent<WindowsManager>();
        // Answers within the call. An unknown address gives a rejected promise, not a throw, so
        // the error takes the same path as any failed load.
        manager->templateLoader = [this](const std::string& address) -> IPromisePtr<Window*> {
            ++loads[address];
            auto found = templates.find(address);
            if (found == templates.end())
                return Promise<Window*>::Rejected(
                    std::make_exception_ptr(platform::NotFoundException("Cannot load value from link: " + address)));
            return Promise<Window*>::Resolved(found->second);
        };
        // Frames of 1/8 s unless a test says otherwise.
        runtime.Step(0.125f);
    }
    // The canvas screen size is static, so it must not stay at this fixture's 1000 x 2000.
    ~WindowsFixture() override { platform::ui::Canvas::SetScreenSize(540, 960); }

    void Init() { manager->Init(); }

    // A template registered under the class's singleton address (or `address`).
    template <typename T>
    T* Template(bool fullScreen, bool animated = true, std::string address = "") {
        // A class without a singleton folder has no address to dereference here, so it must be
        // given one, as Unmarked is.
        if (address.empty()) address = *SingletonAddressOf<T>();
        std::string name(ClassNameOf<T>());
        GameObject* object = GameObject::Create<platform::ui::RectTransform>(name, &templatesRoot->transform());
        object->AddComponent<platform::ui::CanvasGroup>();
        if (animated) object->AddComponent<RecordingAnimation>();
        T* window = object->AddComponent<T>();
        window->isFullScreen = fullScreen;
        // The animation sits on the window's own object, so its calls are recorded under the
        // window's name.
        if (animated) window->animationObject.Reset(object);
        templates[address] = window;
        return window;
    }

    template <typename T>
    T* Fetch(const WindowLink* link = nullptr) {
        T* out = nullptr;
        // The callback writes to a local variable, so the promise must settle before this method
        // returns, as it does with the fixture's loader. A failed fetch returns null.
        manager->GetWindow<T>(link)->Done([&out](T* w) { out = w; });
        return out;
    }
    template <typename T>
    T* ShowNow(const WindowLink* link = nullptr) {
        T* out = nullptr;
        // Returns once the show is started or queued; the animation still needs frames. The same
        // rule about settling within the call applies.
        manager->Show<T>(link)->Done([&out](T* w) { out = w; });
        return out;
    }
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) runtime.Step(dt);
    }
    // 40 frames of 0.125 s are 5 s, enough for several 0.5 s batches in a row.
    void Settle() { Frames(40); }
    std::vector<std::string> TakeCalls() { return std::exchange(Calls(), {}); }
    std::vector<std::string> Stack(CanvasType type = CanvasType::Window) {
        std::vector<std::string> names;
        auto stack = manager->GetWindowStack(type);
        // The manager returns the top window first, so the list is walked backwards.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            names.push_back(dynamic_cast<Window*>(*it)->gameObject()->name());
        return names;  // bottom first
    }
    void PressBack() {
        platform::InputSystem::Main().PushKey(platform::KeyCode::Escape, true);
        // The press is handled in this frame, which also moves any animation on by 0.125 s. The
        // release is pushed afterwards and waits for a later frame.
        runtime.Step(0.125f);
        platform::InputSystem::Main().PushKey(platform::KeyCode::Escape, false);
    }
};

}  // namespace wintest
