// Scene, type, promise and appear helpers, and ToJson.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/misc/ObjectExtensions.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/CoroutineManager.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/SceneOperation.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/device/Clipboard.h"
#include "platform/input/InputSystem.h"
#include "platform/json/RecordBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"

using platform::LogLevel;
using platform::Vector3;
using vantor::core::ObjectExtensions;
using vantor::core::Promise;
using vantor::core::PromiseState;

namespace {

// Length of one simulated frame in seconds; the frame counts in the routine tests below are worked
// out from it.
constexpr float kFrame = 0.1f;

// Gives a test a booted runtime with input attached. AppearRoutines builds on it and adds the
// coroutine manager.
class SceneHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Boot();
        // The input system is one shared object, so state left by an earlier test is cleared
        // before it is attached to this runtime.
        platform::InputSystem::Main().Reset();
        platform::InputSystem::Main().AttachTo(runtime);
    }
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
};

// Extents are half sizes, so they are doubled before the comparison: a box 2 wide has an x extent
// of 1. The small tolerance allows for float rounding in the transforms.
void ExpectBox(const platform::Bounds& box, Vector3 center, Vector3 size) {
    EXPECT_NEAR(box.center.x, center.x, 1e-5f);
    EXPECT_NEAR(box.center.y, center.y, 1e-5f);
    EXPECT_NEAR(box.center.z, center.z, 1e-5f);
    EXPECT_NEAR(box.extents.x * 2, size.x, 1e-5f);
    EXPECT_NEAR(box.extents.y * 2, size.y, 1e-5f);
    EXPECT_NEAR(box.extents.z * 2, size.z, 1e-5f);
}

TEST_F(SceneHelpers, FullNamesFitParentAndTheClipboard) {
    auto* root = platform::GameObject::Create("Root");
    auto* mid = platform::GameObject::Create("Mid", &root->transform());
    auto* leaf = platform::GameObject::Create("Leaf", &mid->transform());
    // The path runs from the topmost parent down to the object, joined by '/', with no leading
    // slash; an object without a parent gives just its own name.
    EXPECT_EQ(ObjectExtensions::GetFullName(*leaf), "Root/Mid/Leaf");
    EXPECT_EQ(ObjectExtensions::GetFullName(*root), "Root");

    auto* panel = platform::GameObject::Create<platform::ui::RectTransform>("Panel");
    auto& rect = static_cast<platform::ui::RectTransform&>(panel->transform());
    // Position and size start away from zero, so the zeros checked afterwards must come from
    // FitParent. With anchors on the parent's two opposite corners and no offset or size
    // difference, the rectangle covers its parent.
    rect.SetAnchoredPosition({12, -4});
    rect.SetSizeDelta({300, 200});
    ObjectExtensions::FitParent(rect);
    EXPECT_EQ(rect.anchoredPosition(), platform::Vector2(0, 0));
    EXPECT_EQ(rect.sizeDelta(), platform::Vector2(0, 0));
    EXPECT_EQ(rect.anchorMin(), platform::Vector2(0, 0));
    EXPECT_EQ(rect.anchorMax(), platform::Vector2(1, 1));

    ObjectExtensions::CopyToClipboard("copied text");
    EXPECT_EQ(platform::device::Clipboard::GetText(), "copied text");
}

// An empty component that serves as the type filter for renderer bounds and, in the mark tests, as
// a component that carries no mark.
struct Marker : platform::Component {
    static constexpr std::string_view kTypeName = "Tessary.Tests.Marker";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
};

TEST_F(SceneHelpers, RendererBoundsAndTheIsometricBox) {
    auto* object = platform::GameObject::Create("Level");
    // Three different scales make a mix-up of axes visible in the expected sizes.
    object->transform().SetLocalScale({2, 3, 4});
    // No renderer: the local scale around the origin, colliders not looked at.
    object->AddComponent<platform::BoxCollider>();
    ExpectBox(ObjectExtensions::GetChildRendererBounds(*object, true, true), {0, 0, 0}, {2, 3, 4});

    // Renderers without meshes are points at their objects; the box encloses them.
    auto* a = platform::GameObject::Create("A", &object->transform());
    a->transform().SetPosition({1, 0, 0});
    a->AddComponent<platform::MeshRenderer>();
    auto* b = platform::GameObject::Create("B", &object->transform());
    b->transform().SetPosition({-1, 2, 0});
    b->AddComponent<platform::MeshRenderer>();
    auto* hidden = platform::GameObject::Create("Hidden", &object->transform());
    hidden->transform().SetPosition({50, 50, 50});
    hidden->AddComponent<platform::MeshRenderer>();
    // An inactive object is left out by default. Had it counted, the box would stretch to 50 on
    // each axis.
    hidden->SetActive(false);
    // A at (1, 0, 0) and B at (-1, 2, 0) span x from -1 to 1 and y from 0 to 2, which gives centre
    // (0, 1, 0) and size (2, 2, 0).
    ExpectBox(ObjectExtensions::GetChildRendererBounds(*object), {0, 1, 0}, {2, 2, 0});

    // The type filter: only renderers whose object carries a Marker.
    auto& registry = platform::reflect::TypeRegistry::Default();
    // The type must be registered before its entry can be fetched as the filter. Only B carries a
    // Marker, so the box shrinks to B's single point with no size.
    registry.Register<Marker>();
    b->AddComponent<Marker>();
    ExpectBox(ObjectExtensions::GetChildRendererBounds(*object, false, false, &registry.Get<Marker>()), {-1, 2, 0},
              {0, 0, 0});

    // Colliders on request; triggers only when asked for.
    auto* trigger = platform::GameObject::Create("Trigger", &object->transform());
    trigger->transform().SetPosition({0, -10, 0});
    trigger->transform().SetLocalScale({1, 1, 1});
    trigger->AddComponent<platform::BoxCollider>()->isTrigger = true;
    const platform::Bounds withColliders = ObjectExtensions::GetChildRendererBounds(*object, true);
    const platform::Bounds withTriggers = ObjectExtensions::GetChildRendererBounds(*object, true, true);
    // The renderers are points at z 0, so any depth in the box has to come from a collider.
    EXPECT_GT(withColliders.extents.z, 0.0f);  // the root's box collider (scaled 2x3x4) counts
    // The root's box is 3 high around the origin, so its bottom is at -1.5. A trigger counted by
    // mistake would pull the minimum down to -11.5.
    EXPECT_GE(withColliders.min().y, -1.5f - 1e-4f);
    EXPECT_NEAR(withTriggers.min().y, -11.5f, 1e-4f);  // a unit box under the parent's y scale of 3

    auto* cameraObject = platform::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    // The orthographic size is half the visible height: 5 gives a height of 10, and the aspect of
    // 2 makes the width 20.
    camera->SetOrthographicSize(5);
    camera->SetAspect(2);
    ExpectBox(ObjectExtensions::GetIsometricBounds(*camera), {0, 0, 0}, {20, 10, 0});
}

// Types for the display-name and mark helpers.
struct ISaveStorageLike {
    static constexpr std::string_view kTypeName = "Tessary.Tests.ISaveStorage";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    virtual ~ISaveStorageLike() = default;
    virtual void Write() = 0;
};
struct ModuleLinkLike {
    static constexpr std::string_view kTypeName = "Tessary.Tests.ModuleLink";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
};
struct IAPPriceLike {
    static constexpr std::string_view kTypeName = "Tessary.Tests.IAPPrice";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
};
// A mark that can be attached to a registered type. It is stored and looked up under Key, so the
// key used for registration has to be the one TryGetAttribute reads.
struct Folder {
    static constexpr const char* Key = "Tests.Folder";
    std::string folder;
};
struct MarkedAsset : platform::Component {
    static constexpr std::string_view kTypeName = "Tessary.Tests.MarkedAsset";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
};
// Carries no mark of its own; the mark lookup has to reach MarkedAsset through the registered
// base.
struct DerivedAsset : MarkedAsset {
    static constexpr std::string_view kTypeName = "Tessary.Tests.DerivedAsset";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
};

TEST(TypeHelpers, DisplayNamesChildTypesAndMarks) {
    auto& registry = platform::reflect::TypeRegistry::Default();
    registry.Register<ISaveStorageLike>();
    registry.Register<ModuleLinkLike>();
    registry.Register<IAPPriceLike>();
    registry.Register<Marker>();
    registry.Register<MarkedAsset>().Mark(Folder::Key, Folder{"Configs"});
    // C++ inheritance alone tells the registry nothing, so the base is declared here as well. The
    // lookups on DerivedAsset below rely on it.
    registry.Register<DerivedAsset>().Base<MarkedAsset>();

    EXPECT_EQ(ObjectExtensions::GetDisplayName(nullptr), "None");
    EXPECT_EQ(ObjectExtensions::GetDisplayName(&registry.Get<ISaveStorageLike>()), "Save Storage");
    EXPECT_EQ(ObjectExtensions::GetDisplayName(&registry.Get<ModuleLinkLike>()), "Module Link");
    // A space goes before each capital, so a run of capitals is split into single letters.
    EXPECT_EQ(ObjectExtensions::GetDisplayName(&registry.Get<IAPPriceLike>()), "I A P Price");

    // Vectors and arrays give their element type; a type that holds no elements gives itself.
    EXPECT_EQ(ObjectExtensions::GetChildValueType<std::vector<int>>(), typeid(int));
    EXPECT_EQ(ObjectExtensions::GetChildValueType<int[4]>(), typeid(int));
    EXPECT_EQ(ObjectExtensions::GetChildValueType<int>(), typeid(int));

    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    runtime.Boot();
    const platform::reflect::TypeInfo* type = nullptr;
    const Folder* mark = nullptr;
    // A null target is an ordinary "not found": the result is false and the type stays null.
    EXPECT_FALSE(ObjectExtensions::TryGetAttribute<Folder>(nullptr, type, mark));
    EXPECT_EQ(type, nullptr);

    // On a component's own (base) type; then through a scene object's components in order.
    auto* object = platform::GameObject::Create("Holder");
    // Marker is added first on purpose, so the search through the object's components has to pass
    // an unmarked one before it finds the mark.
    object->AddComponent<Marker>();
    auto* derived = object->AddComponent<DerivedAsset>();
    ASSERT_TRUE(ObjectExtensions::TryGetAttribute<Folder>(derived, type, mark));
    EXPECT_EQ(mark->folder, "Configs");
    // The reported type is that of the component, not the base type on which the mark was
    // registered.
    EXPECT_EQ(type, &registry.Get<DerivedAsset>());
    // Cleared so that the next lookup has to fill it in itself and can't pass on the earlier
    // result.
    mark = nullptr;
    ASSERT_TRUE(ObjectExtensions::TryGetAttribute<Folder>(object, type, mark));
    EXPECT_EQ(type, &registry.Get<DerivedAsset>());

    auto* plain = platform::GameObject::Create("Plain");
    plain->AddComponent<Marker>();
    EXPECT_FALSE(ObjectExtensions::TryGetAttribute<Folder>(plain, type, mark));
    // A failed lookup resets the mark, which still pointed to the folder found before, so a caller
    // can't pick up an old one.
    EXPECT_EQ(mark, nullptr);
    EXPECT_EQ(type, &registry.Get<Marker>());  // the last type looked at
}

TEST(PromiseAdapters, LogOnlyTheirOwnOutcomeAndReturnTheSamePromise) {
    platform::ScopedLogCapture log;
    auto ok = Promise<>::Create();
    // LogAll takes and returns the interface pointer, while the test keeps the concrete promise in
    // order to settle it later.
    vantor::core::IPromisePtr<> okView = ok;
    EXPECT_EQ(ObjectExtensions::LogAll(okView), okView);
    auto failing = Promise<>::Create();
    vantor::core::IPromisePtr<> failingView = failing;
    EXPECT_EQ(ObjectExtensions::LogAll(failingView), failingView);
    // Attaching the logger writes nothing; a message appears only once a promise is settled.
    EXPECT_TRUE(log->Messages().empty());

    // A rejection is logged at the exception level as type and message. The info log stays empty,
    // so the success branch did not run as well.
    failing->Reject(platform::MakeError<platform::NotFoundException>("gone"));
    EXPECT_EQ(log->Messages(LogLevel::Exception), (std::vector<std::string>{"NotFoundException: gone"}));
    EXPECT_TRUE(log->Messages(LogLevel::Info).empty());

    ok->Resolve();
    ASSERT_EQ(log->Messages(LogLevel::Info).size(), 1u);
    const std::string success = log->Messages(LogLevel::Info)[0];
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // After the blank lines comes the text naming the place of the call, which includes this
    // source file.
    EXPECT_EQ(success.rfind("Success\n\n\n", 0), 0u);
    EXPECT_NE(success.find("ObjectExtensionsTest.cpp"), std::string::npos);
    EXPECT_EQ(success.find(" in "), std::string::npos);
    EXPECT_NE(success.find(" at "), std::string::npos);

    log->Clear();
    auto number = Promise<int>::Create();
    vantor::core::IPromisePtr<int> numberView = number;
    EXPECT_EQ(ObjectExtensions::LogAll<int>(numberView), numberView);
    // A promise with a value logs that value where the plain one logs "Success".
    number->Resolve(42);
    ASSERT_EQ(log->Messages(LogLevel::Info).size(), 1u);
    EXPECT_EQ(log->Messages(LogLevel::Info)[0].rfind("42\n\n\n", 0), 0u);
    EXPECT_TRUE(log->Messages(LogLevel::Exception).empty());
}

TEST(PromiseAdapters, OperationsBecomePromises) {
    auto succeeded = std::make_shared<platform::AsyncOperation>("ok");
    auto failed = std::make_shared<platform::AsyncOperation>("bad");
    // Both promises are made while the operations are still running. They settle within the
    // Succeed and Fail calls below, with no frame stepped.
    auto done = ObjectExtensions::GetPromise(platform::OperationHandle(succeeded));
    auto notDone = ObjectExtensions::GetPromise(platform::OperationHandle(failed));
    EXPECT_EQ(done->CurrentState(), PromiseState::Pending);
    succeeded->Succeed(std::any());
    failed->Fail(platform::MakeError<platform::NotFoundException>("missing"));
    EXPECT_EQ(done->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(notDone->CurrentState(), PromiseState::Rejected);

    // Two unrelated local types. Their virtual destructors make them polymorphic, which a dynamic
    // cast from one to the other requires.
    struct Texture {
        virtual ~Texture() = default;
    };
    struct Font {
        virtual ~Font() = default;
    };
    using Handle = platform::AsyncOperationHandle<std::shared_ptr<Texture>>;
    auto loaded = std::make_shared<platform::AsyncOperation>("tex");
    auto texture = std::make_shared<Texture>();
    auto asTexture = ObjectExtensions::GetPromise<Texture>(Handle(loaded));
    // A second promise on the same operation asks for the wrong type. It still resolves, but with
    // a null pointer, so callers must check the value and not only the outcome.
    auto asFont = ObjectExtensions::GetPromise<Font>(Handle(loaded));
    loaded->Succeed(std::any(texture));
    std::shared_ptr<Texture> gotTexture;
    // The promise is already resolved, so the callback runs inside Done and the result can be
    // compared on the next line.
    asTexture->Done([&](const std::shared_ptr<Texture>& t) { gotTexture = t; });
    EXPECT_EQ(gotTexture, texture);
    bool fontNull = false;
    asFont->Done([&](const std::shared_ptr<Font>& f) { fontNull = f == nullptr; });
    EXPECT_TRUE(fontNull);

    auto broken = std::make_shared<platform::AsyncOperation>("broken");
    auto rejected = ObjectExtensions::GetPromise<Texture>(Handle(broken));
    // A failure without an error object still rejects, with a general message in place of the
    // missing one.
    broken->Fail(nullptr);
    std::string message;
    rejected->Catch([&](const std::exception_ptr& e) { message = platform::MessageOf(e); });
    EXPECT_EQ(message, "Cannot load resource");
}

// An appear animation that records its poses.
TEST(PromiseAdapters, SceneOperationsAndTemplateCopies) {
    auto loaded = std::make_shared<platform::SceneOperation>();
    auto failed = std::make_shared<platform::SceneOperation>();
    auto ok = ObjectExtensions::GetPromise(loaded);
    auto bad = ObjectExtensions::GetPromise(failed);
    // Completing with a null error means success; an actual error turns into a rejection.
    loaded->Complete(nullptr);
    failed->Complete(platform::MakeError<platform::NotFoundException>("no scene"));
    EXPECT_EQ(ok->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(bad->CurrentState(), PromiseState::Rejected);
    // Starts with a text that no rejection here would give, so the empty string below proves that
    // the callback ran. The scene operation's own "no scene" text does not reach the promise.
    std::string message = "<none>";
    bad->Catch([&](const std::exception_ptr& e) { message = platform::MessageOf(e); });
    EXPECT_EQ(message, "");

    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    runtime.Boot();
    auto* root = platform::GameObject::Create("Coin");
    auto original = std::make_shared<platform::ObjectTemplate>(root);
    auto templatePromise = Promise<std::shared_ptr<platform::ObjectTemplate>>::Create();
    // The copy is requested before the template exists, so its promise waits and makes the object
    // only when the template arrives.
    auto copy = ObjectExtensions::Instantiate(templatePromise);
    EXPECT_EQ(copy->CurrentState(), PromiseState::Pending);
    templatePromise->Resolve(original);
    platform::GameObject* made = nullptr;
    copy->Done([&](platform::GameObject* const& object) { made = object; });
    ASSERT_NE(made, nullptr);
    // The result is a separate object and not the template's root; its name gains "(Clone)".
    EXPECT_NE(made, root);
    EXPECT_EQ(made->name(), "Coin(Clone)");

    auto failing = Promise<std::shared_ptr<platform::ObjectTemplate>>::Create();
    auto noCopy = ObjectExtensions::Instantiate(failing);
    // A failed template load passes its error on unchanged, type and message included, unlike the
    // scene operation above.
    failing->Reject(platform::MakeError<platform::NotFoundException>("Cannot load value from link: Views/Coin"));
    ASSERT_EQ(noCopy->CurrentState(), PromiseState::Rejected);
    noCopy->Catch([&](const std::exception_ptr& e) { message = platform::Describe(e); });
    EXPECT_EQ(message, "NotFoundException: Cannot load value from link: Views/Coin");
}

// The appear helpers accept this plain struct because it has the two methods; no base class is
// needed. It keeps each progress value in call order, so the tests can check the course of an
// animation as well as its end.
struct Poses {
    std::vector<float> showing, hiding;
    void ProcessShowing(float t) { showing.push_back(t); }
    void ProcessHiding(float t) { hiding.push_back(t); }
};

class AppearRoutines : public SceneHelpers {
protected:
    void SetUp() override {
        // The base set-up comes first because it boots the runtime in which the manager is then
        // created.
        SceneHelpers::SetUp();
        routines = vantor::core::CoroutineManager::Create();
    }
    vantor::core::CoroutineManager* routines = nullptr;
};

TEST_F(AppearRoutines, ShowPosesFromZeroToOneAndStaysWithoutDuration) {
    Poses poses;
    int hidden = 0;
    runtime.Step(kFrame);
    ObjectExtensions::Show(*routines, poses, 0.3f);
    // Twenty frames are 2 s against a show of 0.3 s, long enough for an unwanted hide or a
    // repeated last pose to turn up.
    runtime.StepFrames(20, kFrame);
    ASSERT_GE(poses.showing.size(), 3u);
    EXPECT_EQ(poses.showing.front(), 0.0f);
    EXPECT_EQ(poses.showing.back(), 1.0f);
    // The end pose is given exactly once, even though the routine has many frames left to repeat
    // it.
    EXPECT_EQ(std::count(poses.showing.begin(), poses.showing.end(), 1.0f), 1);
    // Skips the first and last poses, which are checked above. Those in between must rise strictly
    // and stay below 1.
    for (size_t i = 1; i + 1 < poses.showing.size(); ++i) {
        EXPECT_GT(poses.showing[i], poses.showing[i - 1]);
        EXPECT_LT(poses.showing[i], 1.0f);
    }
    EXPECT_TRUE(poses.hiding.empty());
    EXPECT_EQ(hidden, 0);

    // With a duration: hides after it, the hide as long as the show, then onHide.
    Poses timed;
    ObjectExtensions::Show(*routines, timed, 0.3f, 1.0f);
    // The hide is due after 0.3 s of showing and 1 s of waiting. Eight frames reach only 0.8 s;
    // the next twelve reach 2 s, past the end of the hide at about 1.6 s.
    runtime.StepFrames(8, kFrame);
    EXPECT_TRUE(timed.hiding.empty());
    runtime.StepFrames(12, kFrame);
    ASSERT_FALSE(timed.hiding.empty());
    EXPECT_EQ(timed.hiding.front(), 0.0f);
    EXPECT_EQ(timed.hiding.back(), 1.0f);
    // The untimed run above also used 0.3 s, so an equal number of poses means that the hide takes
    // as long as the show.
    EXPECT_EQ(timed.hiding.size(), poses.showing.size());

    // A zero time poses 0 and then 1.
    Poses instant;
    // Even with no time to fill, both end poses are delivered, so the target always passes through
    // its start and final state. The callback runs once.
    ObjectExtensions::Hide(*routines, instant, 0.0f, [&] { ++hidden; });
    runtime.StepFrames(3, kFrame);
    EXPECT_EQ(instant.hiding, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(hidden, 1);
}

TEST_F(AppearRoutines, ShowUntilTapHidesOnTheFirstTapAfterTheShow) {
    Poses poses;
    int hidden = 0;
    runtime.Step(kFrame);
    ObjectExtensions::ShowUntilTap(*routines, poses, 0.2f, [&] { ++hidden; });
    // Three seconds pass without a tap, far beyond the 0.2 s show, and still nothing is hidden.
    runtime.StepFrames(30, kFrame);
    EXPECT_EQ(poses.showing.back(), 1.0f);
    EXPECT_TRUE(poses.hiding.empty());

    auto& input = platform::InputSystem::Main();
    // Press and release fall in separate frames, as in a real tap; the frames after them leave
    // room for the 0.2 s hide to finish.
    input.PushPointerDown(10, 10);
    runtime.Step(kFrame);
    input.PushPointerUp(10, 10);
    runtime.StepFrames(10, kFrame);
    ASSERT_FALSE(poses.hiding.empty());
    EXPECT_EQ(poses.hiding.back(), 1.0f);
    EXPECT_EQ(poses.hiding.size(), poses.showing.size());
    EXPECT_EQ(hidden, 1);
}

// Its default values are exactly what the JSON below must contain.
struct Report {
    static constexpr std::string_view kTypeName = "Tessary.Tests.Report";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    int32_t level = 3;
    std::string name = "x";
};

TEST(ToJson, WritesIndentedJsonWithTheSaveSettings) {
    platform::json::RegisterRecord<Report>().Field("level", &Report::level).Field("name", &Report::name);
    const std::string json = ObjectExtensions::ToJson(Report{});
    // The comparison after this one parses the text and so ignores whitespace; this line break is
    // the only check on indentation. The ordered parse also makes the order of the fields count.
    EXPECT_NE(json.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::ordered_json::parse(json), nlohmann::ordered_json::parse(R"({"level":3,"name":"x"})"));
}

}  // namespace
