/*
 * Checks where rects end up, with expected numbers worked out by hand for a 400 x 300 screen
 * unless a test changes it. The first tests set anchors, offsets, scale or the canvas scaler and
 * read the geometry back, mostly without a layout pass. Those on the Rows fixture put children
 * under layout groups and run LayoutRebuilder before reading, since a group places its children
 * during a pass. Y grows upwards, so an item further down a list has a smaller y.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

using namespace uitest;

namespace {

// One row of the anchor table. The size is added to the span between the anchors, so it is a plain
// size where they coincide and a margin where they are apart. The position moves the pivot from
// the matching point of that span.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected400x300;  // canvas rect on a 400x300 screen
    Rect expected800x600;  // after the screen (the parent) grows
    Rect expectedLocal;    // rect relative to the pivot (on 400x300)
};

// The top bar as an example: it is 400 - 10 = 390 wide and 50 high with its pivot at (200, 300 -
// 5), so its lower-left corner is (200 - 195, 295 - 50) = (5, 245). The local rect counts from the
// pivot, hence (-195, -50).
const AnchorCase kAnchorCases[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 125, 100, 50}, {350, 275, 100, 50},
     {-50, -25, 100, 50}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}, {0, 0, 30, 40}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {30, 40}, {360, 240, 30, 40}, {760, 540, 30, 40},
     {-30, -40, 30, 40}},
    {"upper-left, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {10, 10}, {5, 285, 10, 10}, {5, 585, 10, 10},
     {0, -10, 10, 10}},
    {"stretch both with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 260},
     {10, 20, 780, 560}, {-190, -130, 380, 260}},
    {"stretch both, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, -10}, {0, 0}, {10, -10, 400, 300}, {10, -10, 800, 600},
     {-200, -150, 400, 300}},
    {"top bar stretched horizontally", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-10, 50}, {5, 245, 390, 50},
     {5, 545, 790, 50}, {-195, -50, 390, 50}},
    {"left column stretched vertically", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {80, 0}, {0, 0, 80, 300}, {0, 0, 80, 600},
     {0, -150, 80, 300}},
    {"anchors at a quarter", {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 75, 200, 150},
     {200, 150, 400, 300}, {-100, -75, 200, 150}},
};

struct Layout : UiFixture {};

TEST_F(Layout, AnchoredRectsFollowTheirParent) {
    // Under a full-screen parent, as windows sit under their layer's canvas.
    GameObject* parent = Make("Parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    std::vector<GameObject*> children;
    for (const AnchorCase& c : kAnchorCases)
        children.push_back(Make(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size, parent));
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(kAnchorCases[i].name);
        EXPECT_TRUE(RectNear(Rt(children[i]).canvasRect(), kAnchorCases[i].expected400x300));
        EXPECT_TRUE(RectNear(Rt(children[i]).rect(), kAnchorCases[i].expectedLocal));
    }
    // No rebuild is called after the resize: the rects have to follow the new parent size when
    // they are read.
    Canvas::SetScreenSize(800, 600);
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(kAnchorCases[i].name);
        EXPECT_TRUE(RectNear(Rt(children[i]).canvasRect(), kAnchorCases[i].expected800x600));
    }
}

TEST_F(Layout, NestedRectsAndLocalScale) {
    GameObject* panel = Make("Panel", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100});
    GameObject* inner = Make("Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, panel);
    EXPECT_TRUE(RectNear(Rt(inner).canvasRect(), {110, 60, 180, 80}));
    // Scale works around the pivot and accumulates down the tree.
    Rt(panel).SetLocalScale({2, 2, 1});
    EXPECT_TRUE(RectNear(Rt(panel).canvasRect(), {100, 50, 400, 200}));
    // The panel's pivot is its lower-left corner, so (100, 50) stays put while the rest doubles:
    // the margin of 10 becomes 20, and 180 x 80 becomes 360 x 160.
    EXPECT_TRUE(RectNear(Rt(inner).canvasRect(), {120, 70, 360, 160}));
    std::array<Vector3, 4> corners;
    Rt(inner).GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vector3(120, 70, 0));
    EXPECT_EQ(corners[2], Vector3(480, 230, 0));
}

TEST_F(Layout, OffsetsSizesAndLocalPositionAreTheAnchoredPosition) {
    GameObject* go = Make("Stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& r = Rt(go);
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    EXPECT_TRUE(RectNear(r.canvasRect(), {10, 20, 360, 240}));
    EXPECT_EQ(r.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(r.offsetMax(), Vector2(-30, -40));
    r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(r.rect().width, 100);

    // The local position is the anchored position, whatever the parent: a window that stores it
    // before being parented and writes it back after returns to the same place.
    GameObject* window = Make("Window", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {12, -7}, {50, 50});
    Vector3 stored = window->transform().localPosition();
    EXPECT_EQ(stored, Vector3(12, -7, 0));
    // The layer's pivot is its lower-left corner, so a local position counted from the parent's
    // pivot would put the window at (12, -7) instead of (212, 143).
    GameObject* layer = Make("Layer", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    window->transform().SetParent(&layer->transform(), false);
    window->transform().SetLocalPosition(stored);
    EXPECT_EQ(Rt(window).anchoredPosition(), Vector2(12, -7));
    EXPECT_TRUE(RectNear(Rt(window).canvasRect(), {200 + 12 - 25, 150 - 7 - 25, 50, 50}));
}

TEST_F(Layout, PlacingAPivotAtACanvasOrScreenPoint) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;  // canvas 200 x 150
    GameObject* panel = Make("Panel", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
    Rt(panel).SetLocalScale({0.5f, 0.5f, 1});
    GameObject* tip = Make("Tip", {0, 0}, {0, 0}, {0.5f, 0}, {0, 0}, {20, 10}, panel);
    // Screen (100, 60) is canvas (50, 30) at scale 2. The panel, halved around its pivot at (190,
    // 140), has its lower-left corner at (140, 90). The tip must go (-90, -60) from there, which
    // is (-180, -120) in the panel's own units.
    Rt(tip).SetScreenPosition({100, 60});
    EXPECT_EQ(Rt(tip).canvasPosition(), Vector2(50, 30));
    EXPECT_EQ(Rt(tip).screenPosition(), Vector2(100, 60));
    Rt(tip).SetCanvasPosition({std::nanf(""), 0});  // ignored
    // The valid y of 0 is dropped along with the NaN x, so the old position stays whole.
    EXPECT_EQ(Rt(tip).canvasPosition(), Vector2(50, 30));
}

TEST_F(Layout, ScalerMatchesTheReferenceResolution) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {200, 150};
    scaler->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(canvas->canvasSize(), Vector2(200, 150));
    GameObject* box = Make("Box", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    EXPECT_TRUE(RectNear(Rt(box).canvasRect(), {150, 100, 50, 50}));
    EXPECT_TRUE(RectNear(Rt(box).screenRect(), {300, 200, 100, 100}));
    // Once laid out, the canvas shows its factor as its scale; the geometry stays the same.
    LayoutRebuilder::RebuildAll();
    EXPECT_EQ(canvasObject->transform().localScale(), Vector3(2, 2, 1));
    // The scale of 2 now stored on the canvas object must not be applied on top of the factor, or
    // the box would double again on screen.
    EXPECT_TRUE(RectNear(Rt(box).screenRect(), {300, 200, 100, 100}));
    // Width 4x, height 1x the reference: half way in log space gives 2.
    Canvas::SetScreenSize(800, 150);
    scaler->matchWidthOrHeight = 0.5f;
    // The factors 4 and 1 are 2 to the power of 2 and 0; the mean power 1 gives 2, where averaging
    // the factors themselves would give 2.5.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    // Each input changed on its own is seen at the next call (the factor is kept between calls).
    scaler->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 4);
    Canvas::SetScreenSize(400, 150);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 3;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3);
    // The constant mode returned its own 3 whatever the reference was, so the mode has to go back
    // before a broken reference can matter.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // A broken reference never gives a zero or infinite factor.
    scaler->referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
}

// A vertical list for the row tests. Each row starts as a 10 x 10 rect and gets its real place and
// size from the group in the next pass.
struct Rows : UiFixture {
    GameObject* group = nullptr;
    VerticalLayoutGroup* layout = nullptr;
    GameObject* Row(const char* name, float height) {
        GameObject* row = Make(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, group);
        // Only a height is preferred; the width comes from the list, 200 - 5 - 5 = 190.
        row->AddComponent<LayoutElement>()->SetPreferredHeight(height);
        return row;
    }
    Rows() {
        // 200 x 300 at the upper left of the screen: top at y 300.
        group = Make("List", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 300});
        layout = group->AddComponent<VerticalLayoutGroup>();
        layout->SetPadding({5, 5, 5, 5});
        layout->SetSpacing(10);
        // Forced expansion would share the spare height among the rows, and they would no longer
        // keep their preferred heights.
        layout->SetChildForceExpandHeight(false);
    }
};

TEST_F(Rows, VerticalGroupPlacesActiveChildrenOnly) {
    GameObject* a = Row("A", 50);
    GameObject* b = Row("B", 30);
    GameObject* c = Row("C", 50);
    b->SetActive(false);
    LayoutRebuilder::RebuildIfDirty();
    EXPECT_TRUE(RectNear(Rt(a).canvasRect(), {5, 300 - 5 - 50, 190, 50}));
    EXPECT_TRUE(RectNear(Rt(c).canvasRect(), {5, 300 - 5 - 50 - 10 - 50, 190, 50}));
    // The inactive row is missing here as well, so it costs neither its height nor a spacing of
    // 10.
    EXPECT_EQ(layout->rectChildren().size(), 2u);

    b->SetActive(true);
    // Activating a child has to request the pass by itself, as the test does not call MarkDirty.
    EXPECT_TRUE(LayoutRebuilder::IsDirty());
    LayoutRebuilder::RebuildIfDirty();
    EXPECT_TRUE(RectNear(Rt(b).canvasRect(), {5, 300 - 65 - 30, 190, 30}));
    EXPECT_TRUE(RectNear(Rt(c).canvasRect(), {5, 300 - 105 - 50, 190, 50}));

    // ignoreLayout keeps a child out; alignment moves the column when there is room to spare.
    b->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    layout->SetChildAlignment(TextAnchor::LowerLeft);
    LayoutRebuilder::RebuildIfDirty();
    // Content 5 + 50 + 10 + 50 + 5 = 120 of 300: 180 to spare, all above.
    EXPECT_TRUE(RectNear(Rt(a).canvasRect(), {5, 300 - 185 - 50, 190, 50}));
}

TEST_F(Rows, ComponentsAddedOrRemovedAfterAPassCount) {
    GameObject* a = Row("A", 50);
    LayoutRebuilder::RebuildIfDirty();
    // The components are swapped after a first pass, so the next one must look at what the row has
    // now: the element's 50 is gone and the sprite's 20 counts.
    Object::DestroyImmediate(a->GetComponent<LayoutElement>());
    a->AddComponent<Image>()->SetSprite(Sprite::FromTexture(1, 10, 20));  // preferred height 20
    LayoutRebuilder::MarkDirty();
    LayoutRebuilder::RebuildIfDirty();
    EXPECT_FLOAT_EQ(Rt(a).rect().height, 20);
    // No MarkDirty this time: adding the element or setting its height has to request the pass.
    a->AddComponent<LayoutElement>()->SetPreferredHeight(70);  // wins by priority
    LayoutRebuilder::RebuildIfDirty();
    EXPECT_FLOAT_EQ(Rt(a).rect().height, 70);
}

TEST_F(Rows, FitterSizesTheListToItsRows) {
    Row("A", 50);
    Row("B", 30);
    // The fitter sits on the same object as the group and sizes it by the group's preferred
    // height, so the list shrinks from 300 to 100.
    auto* fitter = group->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    LayoutRebuilder::RebuildIfDirty();
    EXPECT_FLOAT_EQ(Rt(group).rect().height, 5 + 50 + 10 + 30 + 5);
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 100);
}

TEST_F(Rows, HorizontalGroupExpandsAndGridFillsRows) {
    GameObject* bar = Make("Bar", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 40});
    auto* h = bar->AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(0);
    GameObject* x = Make("X", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, bar);
    GameObject* y = Make("Y", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, bar);
    x->AddComponent<LayoutElement>()->SetPreferredWidth(100);
    y->AddComponent<LayoutElement>()->SetPreferredWidth(50);
    LayoutRebuilder::RebuildIfDirty();
    // 150 to spare shared equally by force-expand.
    EXPECT_TRUE(RectNear(Rt(x).canvasRect(), {0, 0, 175, 40}));
    EXPECT_TRUE(RectNear(Rt(y).canvasRect(), {175, 0, 125, 40}));

    GameObject* gridObject = Make("Grid", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {250, 200});
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    // Two cells take 100 + 10 + 100 = 210 of the 250 and a third would need 320, so it wraps. Rows
    // go down from the top: 200 - 50 = 150, then 150 - 5 - 50 = 95.
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    std::vector<GameObject*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(Make("Cell", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, gridObject));
    LayoutRebuilder::RebuildIfDirty();
    EXPECT_TRUE(RectNear(Rt(cells[0]).canvasRect(), {0, 150, 100, 50}));
    EXPECT_TRUE(RectNear(Rt(cells[1]).canvasRect(), {110, 150, 100, 50}));
    EXPECT_TRUE(RectNear(Rt(cells[2]).canvasRect(), {0, 95, 100, 50}));
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(0);  // refused: at least one column
    LayoutRebuilder::RebuildIfDirty();
    EXPECT_EQ(grid->constraintCount(), 1);
    EXPECT_TRUE(RectNear(Rt(cells[1]).canvasRect(), {0, 95, 100, 50}));  // one column now
    EXPECT_TRUE(RectNear(Rt(cells[2]).canvasRect(), {0, 40, 100, 50}));
}

TEST_F(Rows, TextAndImagesReportTheirPreferredSize) {
    // Neither child gets a LayoutElement, so the heights have to come from the text and the
    // sprite.
    layout->SetChildControlHeight(true);
    GameObject* label = Make("Label", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}, group);
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("one\ntwo");
    GameObject* icon = Make("Icon", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}, group);
    icon->AddComponent<Image>()->SetSprite(Sprite::FromTexture(7, 64, 32));
    LayoutRebuilder::RebuildIfDirty();
    // Two lines of the fixed measurer: line height 20 x 1.25.
    EXPECT_FLOAT_EQ(Rt(label).rect().height, 50);
    EXPECT_FLOAT_EQ(Rt(icon).rect().height, 32);
    // Changing the text must request a pass too; one line then gives 25.
    text->SetText("one");
    LayoutRebuilder::RebuildIfDirty();
    EXPECT_FLOAT_EQ(Rt(label).rect().height, 25);
}

}  // namespace
