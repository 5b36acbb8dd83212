/*
 * Checks how JSON documents become object templates and scenes, how Instantiate copies templates
 * and live objects, and how assets named by fields are held and given back. A fixture fills the
 * catalog first; a load through the asset system then returns a handle, and the case steps a frame
 * before it reads the status and result. Cases that compare the journal depend on the exact order
 * of Awake and OnEnable calls. Failing loads are judged by status, error kind and message, and by
 * what they leave behind.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/base/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

using namespace platform;
using namespace assettest;

namespace {

// A board whose mover points at a marker object and at a second mover inside the same template.
const char* kBoard = R"({
  "name": "Board", "tag": "Board", "layer": 3,
  "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
  "components": [{"type": "Test.Mover", "id": "m1",
                  "fields": {"speed": 4, "target": {"$ref": "marker"}, "buddy": {"$ref": "m2"},
                             "points": [{"$ref": "marker"}, null, {"$ref": 7}],
                             "shape": {"$type": "Test.Circle, Test", "radius": 2.5}}}],
  "children": [
    {"id": "marker", "name": "Marker", "transform": {"position": [0, 0.5, 0]},
     "components": [{"type": "Test.Label", "fields": {"text": "here"}}]},
    {"name": "Second", "active": false,
     "components": [{"type": "Test.Mover", "id": "m2", "enabled": false, "fields": {"speed": 8}}],
     "children": [{"id": 7, "name": "Deep"}]}
  ]})";

// Puts the board document in the catalog before the case body runs, so a case can load it by
// address and add further entries of its own.
struct Templates : AssetFixture {
    Templates() { Add("Views/Board", AssetKind::Template, kBoard, {"Module"}); }

    // Loads the board within one frame. The handle goes out of scope without a Release, and
    // callers rely on the template staying alive after that.
    std::shared_ptr<ObjectTemplate> LoadBoard() {
        auto handle = Assets().LoadTemplate("Views/Board");
        Frame();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns one.
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << Describe(handle.OperationException());
        return handle.Result();
    }
};

TEST_F(Templates, TemplateIsReadAsItsDocumentSaysAndNeverWakes) {
    auto board = LoadBoard();
    ASSERT_TRUE(Asset::IsAlive(board));
    GameObject* root = board->root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Board");
    EXPECT_EQ(root->tag(), "Board");
    EXPECT_EQ(root->layer(), 3);
    EXPECT_TRUE(root->activeSelf());
    // The root's own flag is on while the hierarchy counts it as inactive. A copy can thus become
    // active with the same flag, although the template itself stays asleep.
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_EQ(root->transform().localPosition(), Vector3(1, 2, 3));
    Mover* mover = board->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 4);
    // The field's type decides what an id yields: "marker" gives the game object here, but its
    // transform in points[0]. The id "m2" belongs to a component, so buddy gets the Mover itself.
    EXPECT_EQ(mover->target.Get(), root->transform().Find("Marker")->gameObject());
    EXPECT_EQ(mover->buddy.Get(), root->transform().Find("Second")->gameObject()->GetComponent<Mover>());
    // A null entry keeps its place in the list instead of being dropped, so the reference to 7
    // stays at index 2. That id is a number, which works like the text ids.
    ASSERT_EQ(mover->points.size(), 3u);
    EXPECT_EQ(mover->points[0].Get(), root->transform().Find("Marker"));
    EXPECT_FALSE(mover->points[1]);
    EXPECT_EQ(mover->points[2].Get(), root->transform().Find("Second/Deep"));
    EXPECT_TRUE(Journal().empty());  // no Awake on a template
    // Templates stay out of the scenes' own objects.
    for (GameObject* r : runtime.scenes().GetActiveScene().GetRootGameObjects()) EXPECT_NE(r->name(), "Board");
}

TEST_F(Templates, EachCopyReferencesItsOwnObjects) {
    auto board = LoadBoard();
    // Two copies are made so that a reference leaking from one into the other, or back to the
    // template, can be seen. They are made one after the other, so the journal holds both lines of
    // the first before those of the second.
    GameObject* a = Instantiate(*board, nullptr, registry);
    GameObject* b = Instantiate(*board, nullptr, registry);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Board(Clone)");
    EXPECT_TRUE(a->activeInHierarchy());
    // With no parent given, the copy becomes part of the active scene.
    EXPECT_EQ(a->scene(), &runtime.scenes().GetActiveScene());
    EXPECT_EQ(a->tag(), "Board");
    EXPECT_EQ(a->transform().localScale(), Vector3(2, 2, 2));

    // Each expected target is looked up inside the copy under test, so a reference still pointing
    // into the template or the other copy fails here.
    for (GameObject* copy : {a, b}) {
        Mover* m = copy->GetComponent<Mover>();
        GameObject* marker = copy->transform().Find("Marker")->gameObject();
        Mover* second = copy->transform().Find("Second")->gameObject()->GetComponent<Mover>();
        EXPECT_EQ(m->speed, 4);
        EXPECT_EQ(m->target.Get(), marker);
        EXPECT_EQ(m->buddy.Get(), second);
        EXPECT_EQ(m->points[0].Get(), &marker->transform());
        EXPECT_EQ(m->points[2].Get(), copy->transform().Find("Second/Deep"));
        EXPECT_EQ(second->speed, 8);
        // The second mover is disabled and its object inactive, and both states must survive the
        // copy. That is also why it adds no line to the journal.
        EXPECT_FALSE(second->enabled());
        EXPECT_FALSE(copy->transform().Find("Second")->gameObject()->activeSelf());
        EXPECT_EQ(marker->GetComponent<Label>()->text, "here");
        // Records held by a component are copied as their own type (types of the given registry).
        auto circle = std::dynamic_pointer_cast<Circle>(m->shape);
        ASSERT_TRUE(circle);
        EXPECT_EQ(circle->radius, 2.5f);
        // The record is a separate object in each copy, so changing one copy's shape leaves the
        // template's alone. Data assets behave differently: copies share them.
        EXPECT_NE(m->shape, board->GetComponent<Mover>()->shape);
    }
    // The same field is compared across both copies and the template, and must name a different
    // marker each time.
    EXPECT_NE(a->GetComponent<Mover>()->target.Get(), b->GetComponent<Mover>()->target.Get());
    EXPECT_NE(a->GetComponent<Mover>()->target.Get(), board->GetComponent<Mover>()->target.Get());

    // Awake ran after the whole copy was built (the buddy's fields were already read), once per
    // active object, and OnEnable only for enabled components of active objects.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Board(Clone) buddy=8", "OnEnable Board(Clone)",
                                                   "Awake Board(Clone) buddy=8", "OnEnable Board(Clone)"}));
}

TEST_F(Templates, CopiesGoUnderTheGivenParentWithTheirLocalValues) {
    auto board = LoadBoard();
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetLocalPosition({10, 0, 0});
    GameObject* copy = Instantiate(*board, &holder->transform(), registry);
    EXPECT_EQ(copy->parentObject(), holder);
    EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));
    // World position is the parent's offset plus the local one: 10 + 1 = 11 on x, with 2 and 3
    // unchanged, since the holder is only moved, not scaled or turned.
    EXPECT_EQ(copy->transform().position(), Vector3(11, 2, 3));
}

TEST_F(Templates, ReleasedTemplateIsDestroyedAndCannotBeCopied) {
    auto handle = Assets().LoadTemplate("Views/Board");
    Frame();
    auto board = handle.Result();
    GameObject* copy = Instantiate(*board, nullptr, registry);
    // A raw pointer would stay non-null whatever became of the copy, so its survival is tested
    // through a Ref.
    Ref<GameObject> copyRef(copy);
    Assets().Release(handle);
    // The template counts as destroyed as soon as Release returns, before any frame has run.
    // Copying is refused from that moment, while root() is expected to be null only after the next
    // frame.
    EXPECT_TRUE(board->destroyed());
    EXPECT_THROW(Instantiate(*board, nullptr, registry), InvalidOperationException);
    Frame();
    EXPECT_EQ(board->root(), nullptr);
    EXPECT_TRUE(copyRef);  // copies are independent of their template
}

TEST_F(Templates, ADocumentMadeInCodeIsMadeOnlyWhenTheTemplateIsLoaded) {
    int made = 0;
    // Builds an entry whose document comes from a function. The function keeps its own copy of
    // doc, since the parameter is gone once the entry is returned, but counts through a reference
    // to the case's `made`.
    auto entry = [&](std::string address, json::Dom doc) {
        AssetEntry e;
        e.address = std::move(address);
        e.kind = AssetKind::Template;
        e.document = [&made, doc] {
            ++made;
            return doc;
        };
        return e;
    };
    catalog->Add(entry("Made/Board", json::Dom::parse(kBoard)));
    // Valid JSON but not an object, so the maker runs and the load then fails.
    catalog->Add(entry("Made/List", json::Dom::array({1, 2})));
    // Text given as content stands over the maker.
    AssetEntry both = entry("Made/Both", json::Dom::parse(kBoard));
    both.content = R"({"name": "FromText"})";
    catalog->Add(both);
    // Adding entries to the catalog must not call any maker.
    EXPECT_EQ(made, 0);

    auto board = Assets().LoadTemplate("Made/Board");
    auto list = Assets().LoadTemplate("Made/List");
    auto text = Assets().LoadTemplate("Made/Both");
    Frame();
    // Board and List each ran their maker once. Both was read from its text, so its maker was not
    // called and the count stays at 2, not 3.
    EXPECT_EQ(made, 2);
    ASSERT_EQ(board.Status(), AsyncOperationStatus::Succeeded) << Describe(board.OperationException());
    EXPECT_EQ(board.Result()->root()->name(), "Board");
    // The children Marker and Second; Deep is a grandchild and does not count.
    EXPECT_EQ(board.Result()->root()->childCount(), 2);
    ASSERT_EQ(list.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(KindOf(list.OperationException()), ErrorKind::InvalidOperation);
    ASSERT_EQ(text.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(text.Result()->root()->name(), "FromText");
}

TEST_F(Templates, UnregisteredOrUncreatableComponentFailsTheLoadClearly) {
    Add("Views/Unknown", AssetKind::Template,
        R"({"name": "R", "children": [{"name": "C", "components": [{"type": "Test.Nope"}]}]})");
    Add("Views/Frozen", AssetKind::Template, R"({"name": "R", "components": [{"type": "Test.Frozen"}]})");
    Add("Views/NotAComponent", AssetKind::Template, R"({"name": "R", "components": [{"type": "Test.LevelConfig"}]})");
    // A data asset that exists in the catalog, yet asking for it as a template gives NotFound,
    // because the kind has to match as well as the address.
    Add("Configs/Data", AssetKind::DataAsset, R"({})", {}, "Test.LevelConfig");
    // The messages locate the fault by index path: "object 0/0 component 0" is the first component
    // of the root's first child, and "object 0" is the root itself. The text is compared in full,
    // so a change of wording in the loader must be made here too.
    struct Case {
        const char* address;
        ErrorKind kind;
        const char* message;
    } cases[] = {
        {"Views/Unknown", ErrorKind::InvalidOperation,
         "'Views/Unknown' object 0/0 component 0: the component type 'Test.Nope' is not registered"},
        {"Views/Frozen", ErrorKind::InvalidOperation,
         "'Views/Frozen' object 0 component 0: the type 'Test.Frozen' cannot be created as a component"},
        {"Views/NotAComponent", ErrorKind::InvalidOperation,
         "'Views/NotAComponent' object 0 component 0: the type 'Test.LevelConfig' cannot be created as a component"},
        {"Configs/Data", ErrorKind::NotFound, "No object template is known at address 'Configs/Data'"},
    };
    std::vector<AsyncOperationHandle<std::shared_ptr<ObjectTemplate>>> handles;
    // All four loads are started before the single frame, so one failure must not keep the others
    // from finishing. Handles are stored in the order of the cases and matched by index below.
    for (auto& c : cases) handles.push_back(Assets().LoadTemplate(c.address));
    Frame();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].address);
        // Asserted before the rethrow below, because rethrowing a null exception_ptr is undefined.
        ASSERT_EQ(handles[i].Status(), AsyncOperationStatus::Failed);
        EXPECT_EQ(KindOf(handles[i].OperationException()), cases[i].kind);
        try {
            // An exception_ptr gives no access to its message, so it has to be thrown again and
            // caught to read what().
            std::rethrow_exception(handles[i].OperationException());
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), cases[i].message);
        }
    }
    // Another frame passes before leftovers are counted, so that objects marked for destruction
    // have time to go.
    Frame();
    // Nothing half-built is left under the template holder.
    for (Scene* s : runtime.scenes().loadedScenes())
        for (GameObject* r : s->GetRootGameObjects()) EXPECT_EQ(r->childCount(), 0) << r->name();
}

TEST_F(Templates, BadReferenceIdIsAWarningAndTheFieldStaysEmpty) {
    Add("Views/Dangling", AssetKind::Template,
        R"({"name": "R", "components": [{"type": "Test.Mover", "fields": {"target": {"$ref": "ghost"}, "speed": 2}}]})");
    // Has to exist before the load starts, so that the warning falls within the capture.
    ScopedLogCapture log;
    auto handle = Assets().LoadTemplate("Views/Dangling");
    Frame();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    Mover* m = handle.Result()->GetComponent<Mover>();
    EXPECT_FALSE(m->target);
    // The bad reference costs only its own field; the rest of the component is still read.
    EXPECT_EQ(m->speed, 2);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "The reference id \"ghost\" names nothing in this template"));
}

TEST_F(Templates, CloningALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    // The two movers point at each other and at objects inside and outside the cloned tree, so one
    // copy covers both outcomes: references within the tree move to the copy, others keep their
    // target. The speeds 3 and 6 tell the movers apart in the journal.
    auto* rootMover = root->AddComponent<Mover>();
    auto* childMover = child->AddComponent<Mover>();
    childMover->speed = 6;
    rootMover->speed = 3;
    rootMover->buddy = childMover;     // inside
    rootMover->target = outside;       // outside
    childMover->target = root;         // inside, pointing up
    childMover->buddy = rootMover;
    // Drops whatever the originals wrote while being built, so that the comparison below sees the
    // copy's calls alone.
    Journal().clear();

    GameObject* copy = Instantiate(root, nullptr, registry);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    GameObject* copyChild = copy->GetChildObject(0);
    ASSERT_NE(copyChild, nullptr);
    // Only the top object of a copy gets the "(Clone)" suffix; children keep their names.
    EXPECT_EQ(copyChild->name(), "Child");
    Mover* cm = copy->GetComponent<Mover>();
    Mover* ccm = copyChild->GetComponent<Mover>();
    EXPECT_EQ(cm->speed, 3);
    EXPECT_EQ(cm->buddy.Get(), ccm);
    EXPECT_EQ(cm->target.Get(), outside);
    EXPECT_EQ(ccm->target.Get(), copy);
    EXPECT_EQ(ccm->buddy.Get(), cm);
    EXPECT_EQ(rootMover->buddy.Get(), childMover);  // the original is untouched
    // The root's Awake already reads 6 from the copied child, so the child's fields were filled
    // before any Awake ran. Calls then go parent first, with each object's OnEnable straight after
    // its Awake.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Root(Clone) buddy=6", "OnEnable Root(Clone)",
                                                   "Awake Child buddy=3", "OnEnable Child"}));

    // A component copy: the component at the same place in the copied object.
    Mover* again = Instantiate(childMover, nullptr, registry);
    // Cloning a component clones the whole object that owns it and returns the matching component.
    // Child is now the top of the copy, so this time it gets the suffix.
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, childMover);
    EXPECT_EQ(again->gameObject()->name(), "Child(Clone)");
    EXPECT_EQ(again->target.Get(), root);  // root is outside the copied child
}

TEST_F(Templates, CloningAnUnregisteredComponentFailsAndLeavesNothing) {
    GameObject* root = GameObject::Create("Root");
    // The component that cannot be copied sits on the child, so the failure concerns an object
    // below the one passed to Instantiate.
    GameObject::Create("Child", &root->transform())->AddComponent<Unlisted>();
    const size_t before = runtime.scenes().GetActiveScene().rootCount();
    EXPECT_THROW(Instantiate(root, nullptr, registry), InvalidOperationException);
    Frame();
    // A half-made copy would have no parent and so count as one more root of the scene.
    EXPECT_EQ(runtime.scenes().GetActiveScene().rootCount(), int(before));
    // A bare nullptr carries no type to choose an overload by, hence the cast. A null source is an
    // argument error, unlike the unregistered type above.
    EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr), nullptr, registry), ArgumentException);
}

// Scenes of the catalog, through the asset system and through the runtime's own scene loads.
struct Scenes : AssetFixture {
    // Level has a reference between its own objects, Menu is the smallest scene with a root, and
    // Broken names a component type that is not registered.
    Scenes() {
        Add("Scenes/Level", AssetKind::Scene, R"({"objects": [
            {"name": "Camera", "transform": {"position": [0, 0, -10]}},
            {"name": "Board", "components": [{"type": "Test.Mover", "fields": {"target": {"$ref": "c"}}}],
             "children": [{"id": "c", "name": "Cell"}]}]})");
        Add("Scenes/Menu", AssetKind::Scene, R"({"objects": [{"name": "Menu"}]})");
        Add("Scenes/Broken", AssetKind::Scene, R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    }
    // Keeps the scene's root order, so comparisons also check that roots follow the order of the
    // document.
    std::vector<std::string> RootNames(const Scene& s) {
        std::vector<std::string> out;
        for (GameObject* r : s.GetRootGameObjects()) out.push_back(r->name());
        return out;
    }
};

TEST_F(Scenes, LoadSceneBuildsTheDocumentInALaterFrame) {
    auto handle = Assets().LoadScene("Scenes/Level", LoadSceneMode::Single);
    // Starting the load neither finishes it nor wakes anything; the scene is built during the
    // frame that follows.
    EXPECT_FALSE(handle.IsDone());
    EXPECT_TRUE(Journal().empty());
    Frame();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << Describe(handle.OperationException());
    SceneInstance level = handle.Result();
    ASSERT_TRUE(level.IsValid());
    EXPECT_EQ(&runtime.scenes().GetActiveScene(), level.Scene());
    EXPECT_EQ(RootNames(*level.Scene()), (std::vector<std::string>{"Camera", "Board"}));
    GameObject* board = level.Scene()->GetRootGameObjects()[1];
    // Ids work in scene documents as they do in templates: "c" resolves to the board's only child.
    EXPECT_EQ(board->GetComponent<Mover>()->target.Get(), board->GetChildObject(0));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Board buddy=none", "OnEnable Board"}));

    auto menu = Assets().LoadScene("Scenes/Menu", LoadSceneMode::Additive);
    Frame();
    ASSERT_EQ(menu.Status(), AsyncOperationStatus::Succeeded);
    // An additive load leaves the earlier scene open, whereas a Single load closes it, as the next
    // case shows.
    EXPECT_TRUE(level.IsValid());
    auto unload = Assets().UnloadScene(menu.Result());
    // Unloading also needs a frame. Afterwards the handle can still be asked for its result, but
    // the scene instance in it is no longer valid.
    EXPECT_FALSE(unload.IsDone());
    Frame();
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(menu.Result().IsValid());
}

TEST_F(Scenes, LoadedTemplatesOutliveSingleSceneLoads) {
    Add("Views/Tile", AssetKind::Template, R"({"name": "Tile"})");
    auto tile = Assets().LoadTemplate("Views/Tile");
    Frame();
    auto level = Assets().LoadScene("Scenes/Level", LoadSceneMode::Single);
    Frame();
    // The second Single load closes Level, which invalidates its instance. The template belongs to
    // no open scene, so it has to come through both loads alive.
    auto menu = Assets().LoadScene("Scenes/Menu", LoadSceneMode::Single);
    Frame();
    ASSERT_EQ(menu.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(level.Result().IsValid());
    EXPECT_TRUE(Asset::IsAlive(tile.Result()));
    // The copy lands in the scene that is active now, not in the one that was open when the
    // template was loaded.
    EXPECT_EQ(Instantiate(*tile.Result(), nullptr, registry)->scene(), menu.Result().Scene());
}

TEST_F(Scenes, FailedSceneLoadsReportAndLeaveTheOpenScenes) {
    Frame();
    // Kept as a pointer so that the check below proves the very same scene is still active, not a
    // new one with equal content.
    Scene* before = &runtime.scenes().GetActiveScene();
    auto unknown = Assets().LoadScene("Scenes/None");
    auto broken = Assets().LoadScene("Scenes/Broken");
    Frame();
    EXPECT_EQ(KindOf(unknown.OperationException()), ErrorKind::NotFound);
    EXPECT_EQ(broken.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(&runtime.scenes().GetActiveScene(), before);
    // The broken scene must not stay listed under its address after its build has failed.
    EXPECT_EQ(runtime.scenes().GetSceneByAddress("Scenes/Broken"), nullptr);
}

TEST_F(Scenes, RuntimeBootLoadsTheFirstSceneFromTheCatalog) {
    // Called for its effect: the asset system is made on first use, and Boot needs it in place to
    // find the scene in the catalog.
    Assets();
    auto op = runtime.Boot("Scenes/Menu");
    // No frame is stepped here; the operation must already have succeeded when Boot returns.
    ASSERT_TRUE(op && op->succeeded());
    EXPECT_EQ(RootNames(runtime.scenes().GetActiveScene()), (std::vector<std::string>{"Menu"}));
}

}  // namespace

namespace {

// Fields of asset types: loaded with what names them, shared by copies, given back with it.
struct AssetFields : AssetFixture {
    // The entries form a chain: Views/Level names Level1 (width 11), which names Level2 (width
    // 12). Loop names itself, and Views/Wrong puts a template address in a field meant for a
    // LevelConfig.
    AssetFields() {
        Add("Configs/Level1", AssetKind::DataAsset, R"({"width": 11, "next": {"$asset": "Configs/Level2"}})", {},
            "Test.LevelConfig");
        Add("Configs/Level2", AssetKind::DataAsset, R"({"width": 12})", {}, "Test.LevelConfig");
        Add("Configs/Loop", AssetKind::DataAsset, R"({"next": {"$asset": "Configs/Loop"}})", {}, "Test.LevelConfig");
        Add("Views/Level", AssetKind::Template,
            R"({"name": "Level", "components": [{"type": "Test.Mover", "fields": {"config": {"$asset": "Configs/Level1"}}}]})");
        Add("Views/Wrong", AssetKind::Template,
            R"({"name": "W", "components": [{"type": "Test.Mover", "fields": {"config": {"$asset": "Views/Level"}}}]})");
        Add("Scenes/WithConfig", AssetKind::Scene,
            R"({"objects": [{"name": "L", "components": [{"type": "Test.Mover", "fields": {"config": {"$asset": "Configs/Level2"}}}]}]})");
        Add("Scenes/Empty", AssetKind::Scene, R"({"objects": []})");
    }
};

TEST_F(AssetFields, TemplatesHoldWhatTheyNameAndCopiesShareIt) {
    auto level = Assets().LoadTemplate("Views/Level");
    Frame();
    ASSERT_EQ(level.Status(), AsyncOperationStatus::Succeeded) << Describe(level.OperationException());
    // This pointer keeps the object readable but does not count as a holder of the asset: the
    // reference count below is 1 although it exists.
    std::shared_ptr<LevelConfig> config = level.Result()->GetComponent<Mover>()->config;
    ASSERT_TRUE(config);
    EXPECT_EQ(config->width, 11);
    ASSERT_TRUE(config->next);  // data assets name assets too
    EXPECT_EQ(config->next->width, 12);
    // One holder each: the template holds Level1, and Level1 holds Level2.
    EXPECT_EQ(Assets().ReferenceCount("Configs/Level1"), 1);
    EXPECT_EQ(Assets().ReferenceCount("Configs/Level2"), 1);

    GameObject* copy = Instantiate(*level.Result(), nullptr, registry);
    EXPECT_EQ(copy->GetComponent<Mover>()->config, config);  // shared, not copied

    auto direct = Assets().LoadAsset("Configs/Level1");
    Frame();
    // Loading by address gives the same object the template's field already holds, not a second
    // one.
    EXPECT_EQ(direct.Result(), config);
    // Level1 had two holders, the template and `direct`, so one remains and neither config may be
    // destroyed yet.
    Assets().Release(level);
    EXPECT_TRUE(Asset::IsAlive(config));  // still held by `direct`
    EXPECT_TRUE(Asset::IsAlive(config->next));
    Assets().Release(direct);
    // With the last holder gone Level1 is destroyed and gives back Level2, whose only holder it
    // was. The flags can still be read because `config` keeps the memory of both alive.
    EXPECT_TRUE(config->destroyed());
    EXPECT_TRUE(config->next->destroyed());
    EXPECT_FALSE(Assets().IsLoaded("Configs/Level2"));
}

TEST_F(AssetFields, SelfReferencesAndWrongKindsAreWarningsAndEmptyFields) {
    ScopedLogCapture log;
    auto loop = Assets().LoadAsset("Configs/Loop");
    auto wrong = Assets().LoadTemplate("Views/Wrong");
    Frame();
    ASSERT_EQ(loop.Status(), AsyncOperationStatus::Succeeded);
    // LoadAsset hands out the base type, so the result is cast before its field is read. The link
    // to itself is left empty, which also avoids a cycle of shared pointers.
    EXPECT_FALSE(std::dynamic_pointer_cast<LevelConfig>(loop.Result())->next);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "The asset 'Configs/Loop' refers to itself"));
    // As with an unknown id, a reference of the wrong kind leaves the field empty and logs a
    // warning, while the load itself succeeds.
    ASSERT_EQ(wrong.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(wrong.Result()->GetComponent<Mover>()->config);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "The referenced asset is not of the field's type"));
}

TEST_F(AssetFields, ScenesGiveBackWhatTheyNameWhenUnloaded) {
    auto scene = Assets().LoadScene("Scenes/WithConfig");
    Frame();
    ASSERT_EQ(scene.Status(), AsyncOperationStatus::Succeeded) << Describe(scene.OperationException());
    auto config = scene.Result().Scene()->GetRootGameObjects()[0]->GetComponent<Mover>()->config;
    ASSERT_TRUE(config);
    // The scene is the only holder; the local `config` pointer does not add to the count.
    EXPECT_EQ(Assets().ReferenceCount("Configs/Level2"), 1);
    // Replacing the scene must release what its document named. Level2 has no other holder, so it
    // has to be destroyed once the frames below have run, even though `config` still points at it.
    auto next = Assets().LoadScene("Scenes/Empty", LoadSceneMode::Single);
    Frame();
    Frame();
    ASSERT_EQ(next.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(config->destroyed());
}

}  // namespace
