// The shipped skins: a fresh install wears the first skin, every skin has a look of its own, and
// the skin owner component shows the equipped skin's view and follows changes.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "SkinFixture.h"
#include "assets/views/ViewFactory.h"
#include "meta/skins/BaseSkinView.h"
#include "meta/skins/Skin.h"
#include "meta/skins/SkinCollection.h"
#include "meta/skins/SkinOwner.h"
#include "meta/skins/SkinOwnerBehaviour.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/RenderTypes.h"
#include "tests/support/Preload.h"
#include "tests/support/Catalog.h"

namespace skintest {
namespace {

// Stands in for the game's skin view: the colour a skin paints with and its visible model.
struct PieceSkinView : qorvane::skinmanager::BaseSkinView {
    static constexpr std::string_view kTypeName = "Tessary.Core.SkinView";
    static constexpr std::string_view kModuleName = "Tessary";
    platform::Color tessary;
    platform::Ref<platform::Transform> model;
};

// The registry is process-wide and this runs before each test, so the guard keeps the second test
// from registering the same record again. The render types go in ahead of the guard, because the
// record's colour and model fields are built on them.
void RegisterPieceSkinView() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    platform::RegisterRenderTypes(registry);
    if (registry.IsRegistered<PieceSkinView>()) return;
    platform::json::RegisterRecord<PieceSkinView>(registry)
        .Base<qorvane::skinmanager::BaseSkinView>()
        .Field(
            "tessary", &PieceSkinView::tessary,
            [](const platform::Color& c, platform::json::Dom& out, platform::json::WriteContext& ctx) {
                // Written as four numbers in r, g, b, a order; the reader below takes the same
                // indices, so the two must change together.
                ctx.Write(std::vector<float>{c.r, c.g, c.b, c.a}, out);
            },
            [](platform::Color& c, const platform::json::Dom& in, platform::json::ReadContext&) {
                c = {in[0].get<float>(), in[1].get<float>(), in[2].get<float>(), in[3].get<float>()};
                return true;
            })
        .Field("model", &PieceSkinView::model);
}

using Rgba = std::tuple<float, float, float, float>;
// A tuple supplies the ordering std::set needs and an exact comparison of all four channels.
Rgba Of(const platform::Color& c) { return {c.r, c.g, c.b, c.a}; }

class ShippedSkins : public SkinFixture {
protected:
    // The base setup registers the layers first, then the view record is added, and only then is
    // the shipped catalog opened and preloaded. A fatal failure in here makes gtest skip the test
    // body, so the tests can rely on the factory being there.
    void SetUp() override {
        SkinFixture::SetUp();
        RegisterPieceSkinView();
        catalog = testsupport::ShippedCatalog("skins/catalog.json");
        assets = testsupport::MakeAssetSystem(runtime, catalog, nullptr, testsupport::ContentFolder().string());
        ASSERT_TRUE(testsupport::Preloaded(runtime));
        factory = platform::GameObject::Create("ViewFactory")->AddComponent<vantor::core::ViewFactory>();
        factory->Init();
    }
    void Frame() { runtime.Step(1.0f / 60.0f); }

    // Waits at most ten frames for a first view. Once the wearer has one this returns at once,
    // even if it still belongs to the former skin, so callers that expect a change must compare
    // the result with the old view. The result is null when nothing was spawned or the view is of
    // another type.
    PieceSkinView* Shown(qorvane::hypercasual::views::SkinOwnerBehaviour* owner) {
        for (int i = 0; i < 10 && !owner->spawnedSkinView; ++i) Frame();
        return dynamic_cast<PieceSkinView*>(owner->spawnedSkinView.Get());
    }

    vantor::core::ViewFactory* factory = nullptr;
};

TEST_F(ShippedSkins, AFreshInstallWearsTheFirstSkinAndEverySkinHasItsOwnColour) {
    ASSERT_EQ(Start("Configs/SkinManagerConfig")->CurrentState(), PromiseState::Resolved);
    // The streamed part is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(AllErrors().empty()) << AllErrors().front();

    ASSERT_EQ(manager->GetOwners().size(), 1u);
    auto owner = manager->GetOwners()[0];
    auto collections = owner->Value()->collections;
    ASSERT_EQ(collections.size(), 1u);
    auto skins = collections[0]->Value()->skins;
    ASSERT_GE(skins.size(), 6u);
    EXPECT_EQ(PathOf(manager->GetEquippedSkin()), skins[0]->GetPath());
    // The three flags are purchased, equipped and hidden: skin 0 must read true, true, false and
    // the others false throughout.
    for (size_t i = 0; i < skins.size(); ++i)
        EXPECT_EQ(manager->GetSkinInfo(skins[i]), SkinInfo(i == 0, i == 0, false)) << skins[i]->GetPath();

    auto* object = platform::GameObject::Create("Piece");
    auto* wearer = object->AddComponent<qorvane::hypercasual::views::SkinOwnerBehaviour>();
    wearer->owner = Link::Create<SkinOwnerLink>(owner->GetPath());
    // Owner and services are set before OnAppInitialized is called by hand, since the component
    // works from both.
    wearer->SetServices(manager, factory);
    wearer->OnAppInitialized();

    std::set<Rgba> colours;
    PieceSkinView* previous = nullptr;
    for (size_t i = 0; i < skins.size(); ++i) {
        // Skin 0 is already owned, and obtaining an owned skin answers false, so only the later
        // ones are obtained.
        if (i > 0) {
            ASSERT_TRUE(ResultOf(manager->ObtainSkin(skins[i])));
        }
        PieceSkinView* view = nullptr;
        // The former view can stay in place while the next one loads, so each round steps a frame
        // until a different view turns up.
        for (int f = 0; f < 10; ++f) {
            view = Shown(wearer);
            if (view && view != previous) break;
            Frame();
        }
        ASSERT_NE(view, nullptr) << skins[i]->GetPath();
        ASSERT_NE(view, previous) << skins[i]->GetPath();
        EXPECT_EQ(view->transform().parent(), &object->transform());
        EXPECT_EQ(view->transform().localPosition(), platform::Vector3{});
        EXPECT_TRUE(view->model);
        colours.insert(Of(view->tessary));
        // The replaced view is read after the swap, which holds because it is switched off and
        // kept, not destroyed.
        if (previous) {
            EXPECT_FALSE(previous->Active());  // back in its pool
        }
        previous = view;
    }
    // The set merges equal colours, so two skins sharing one would leave it smaller than the list.
    EXPECT_EQ(colours.size(), skins.size());

    // The view of the first skin is the first skin's colour, not just any.
    ASSERT_TRUE(manager->GetSkinInfo(skins[0]) == SkinInfo(true, false, false));
    manager->EquipSkin(skins[0]);
    for (int f = 0; f < 10 && wearer->spawnedSkinView.Get() == previous; ++f) Frame();
    auto* first = dynamic_cast<PieceSkinView*>(wearer->spawnedSkinView.Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Of(first->tessary), Rgba(0.91f, 0.26f, 0.29f, 1.0f));

    // The component alone goes: its view goes back to its pool instead of staying on screen.
    platform::Ref<PieceSkinView> kept(first);
    // Only the component is destroyed; the piece itself stays, so its children can still be
    // counted below.
    platform::Object::Destroy(wearer);
    Frame();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->Active());
    EXPECT_NE(kept->transform().parent(), &object->transform());
    // A listener that survived would spawn a view for this skin under the piece, and the child
    // count would no longer be 0.
    manager->EquipSkin(skins[1]);  // no listener left behind
    Frame();
    EXPECT_FALSE(kept->Active());
    EXPECT_EQ(object->transform().childCount(), 0);
}

TEST_F(ShippedSkins, OnlyTheLatestRequestedViewIsKept) {
    ASSERT_EQ(Start("Configs/SkinManagerConfig")->CurrentState(), PromiseState::Resolved);
    auto skins = manager->GetOwners()[0]->Value()->collections[0]->Value()->skins;
    auto* object = platform::GameObject::Create("Piece");
    auto* wearer = object->AddComponent<qorvane::hypercasual::views::SkinOwnerBehaviour>();
    wearer->owner = manager->GetOwners()[0];
    wearer->SetServices(manager, factory);
    wearer->OnAppInitialized();
    // Two changes before any template has loaded: the second one wins whatever arrives first.
    ASSERT_TRUE(ResultOf(manager->ObtainSkin(skins[1])));
    // No frame is stepped by the test between the two calls, so the request for skin 1 can still
    // be open when skin 2 replaces it.
    ASSERT_TRUE(ResultOf(manager->ObtainSkin(skins[2])));
    for (int f = 0; f < 10; ++f) Frame();
    auto* view = dynamic_cast<PieceSkinView*>(wearer->spawnedSkinView.Get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Of(view->tessary), Rgba(0.20f, 0.75f, 0.42f, 1.0f));
    // Exactly one skin view is shown under the piece.
    size_t shown = 0;
    // Inactive children are passed over, so a view that was switched off does not count as shown.
    for (int i = 0; i < object->transform().childCount(); ++i) {
        platform::GameObject* child = object->transform().GetChild(i)->gameObject();
        if (child->activeSelf() && child->GetComponent<PieceSkinView>()) ++shown;
    }
    EXPECT_EQ(shown, 1u);
}

}  // namespace
}  // namespace skintest
