/*
 * Builds small canvases, renders them with UiRenderer::DrawAll into the fixture's DrawList and
 * checks the commands that come out: quads, triangles, glyph runs and clips. Objects are placed
 * with y growing upwards while the commands use pixels with y growing downwards from the top, so
 * the expected rects are flipped against the screen height. Tests that draw more than once reset
 * the list in between, so that each count covers a single pass.
 */
#include <gtest/gtest.h>

#include <variant>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

using namespace uitest;
using namespace platform::gfx;

namespace {

struct Drawing : UiFixture {
    DrawList list;
    // Copies out the commands of type T in list order, so an index into the result is also the
    // draw order among commands of that type.
    template <typename T>
    std::vector<T> All() const {
        std::vector<T> out;
        // get_if gives null for a command of another type, so clips and other kinds are passed
        // over instead of throwing.
        for (const DrawCommand& c : list.Commands())
            if (auto* t = std::get_if<T>(&c)) out.push_back(*t);
        return out;
    }
};

TEST_F(Drawing, ImagesBecomeQuadsInTopLeftPixels) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    Canvas::SetScreenSize(800, 600);
    // Canvas 400 x 300; a 100 x 50 box whose lower-left corner is at canvas (10, 20).
    GameObject* box = Make("Box", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    auto* image = box->AddComponent<Image>();
    image->SetColor(Color(1, 0, 0, 1));
    // The part starts at 32 of 64 texture pixels vertically and is 32 of 64 in size, which gives
    // the uv offset 0.5 and extent 0.5 expected below.
    image->SetSprite(Sprite{5, {64, 64}, Rect(0, 32, 32, 32), {}, "part"});
    UiRenderer::DrawAll(list);
    auto quads = All<QuadCommand>();
    ASSERT_EQ(quads.size(), 1u);
    // Pixels: x 20..220, y from the top 600 - (20 + 50) * 2 = 460.
    EXPECT_EQ(quads[0].rect, Rect(20, 460, 200, 100));
    EXPECT_EQ(quads[0].texture, 5u);
    EXPECT_EQ(quads[0].uv, Rect(0, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(quads[0].tint, Color32::From(Color(1, 0, 0, 1)));
}

TEST_F(Drawing, SiblingOrderCanvasOrderAlphaAndClips) {
    GameObject* back = Box("Back", {100, 100}, {50, 50});
    back->AddComponent<RawImage>()->SetTexture(1);
    GameObject* group = Box("Group", {200, 100}, {50, 50});
    // The group's alpha multiplies into the graphics below it, here Front's 0.5 to 0.25.
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* front = Box("Front", {0, 0}, {50, 50}, group);
    auto* frontImage = front->AddComponent<Image>();
    frontImage->SetColor(Color(1, 1, 1, 0.5f));
    GameObject* hidden = Box("Hidden", {0, 0}, {10, 10}, group);
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    GameObject* topObject = GameObject::Create<RectTransform>("Top");
    topObject->AddComponent<Canvas>()->SetSortingOrder(3);
    Make("Top image", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {5, 5}, topObject)->AddComponent<RawImage>()->SetTexture(9);
    // A viewport clips its subtree.
    GameObject* view = Box("View", {300, 100}, {40, 40});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Box("Content", {0, 0}, {40, 100}, view);
    content->AddComponent<RawImage>()->SetTexture(2);
    scroll->SetContent(&Rt(content));

    UiRenderer::DrawAll(list);
    auto quads = All<QuadCommand>();
    // The four are Back, Front, Content and Top image. Hidden is inactive, and Group and View
    // carry no graphic of their own.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].texture, 1u);
    EXPECT_EQ(quads[1].tint.a, Color32::From(Color(1, 1, 1, 0.25f)).a);  // 0.5 x the group's 0.5
    EXPECT_EQ(quads[2].texture, 2u);
    EXPECT_EQ(quads[3].texture, 9u);  // the higher canvas last, on top
    auto clips = All<PushClipCommand>();
    ASSERT_EQ(clips.size(), 1u);
    // View is centred on (300, 100) and 40 wide and high, so its left edge is 280 and its top edge
    // 120 above the bottom of the 300 high screen.
    EXPECT_EQ(clips[0].rect, Rect(280, 300 - 120, 40, 40));
    // A depth of zero means the viewport's clip was popped again; otherwise it would also cut
    // whatever is drawn after it.
    EXPECT_EQ(list.ClipDepth(), 0);
    // Fully transparent subtrees add nothing.
    list.Reset();
    group->GetComponent<CanvasGroup>()->SetAlpha(0);
    UiRenderer::DrawAll(list);
    // Front is gone; Back, Content and Top image lie outside the group and remain.
    EXPECT_EQ(All<QuadCommand>().size(), 3u);
}

TEST_F(Drawing, TextsBecomeGlyphRunsWhereTheHitTestLooks) {
    GameObject* labelObject = Make("Label", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {300, 50});
    auto* label = labelObject->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetText("go <link=x><color=#00FF00>here</color></link>");
    UiRenderer::DrawAll(list);
    auto runs = All<GlyphRunCommand>();
    // The colour change splits the text into "go " and "here", as a run carries a single colour.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font.size, 20);
    EXPECT_EQ(runs[1].color, Color32::From(Color::green()));
    // The first glyph of "here" is drawn at the label's top-left + 25 (after "go ").
    EXPECT_EQ(runs[1].glyphs[0].codepoint, U'h');
    EXPECT_FLOAT_EQ(runs[1].glyphs[0].position.x, 10 + 25);
    EXPECT_FLOAT_EQ(runs[1].glyphs[0].position.y, 10);
    // and that is where the link is found: screen y = 300 - 10 - 5.
    EXPECT_EQ(label->FindIntersectingLink({10 + 25 + 1, 300 - 15}), 0);
    EXPECT_EQ(label->FindIntersectingLink({10 + 24, 300 - 15}), -1);
}

TEST_F(Drawing, FilledImagesDrawTheirPart) {
    GameObject* bar = Make("Bar", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 20});
    auto* image = bar->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.25f);
    UiRenderer::DrawAll(list);
    auto quads = All<QuadCommand>();
    ASSERT_EQ(quads.size(), 1u);
    // A quarter of the 100 wide bar is 25, kept at the left edge. The uv width shrinks by the same
    // share, so the picture is cut off and not squeezed.
    EXPECT_EQ(quads[0].rect, Rect(0, 280, 25, 20));
    EXPECT_EQ(quads[0].uv, Rect(0, 0, 0.25f, 1));

    list.Reset();
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillAmount(0.5f);
    UiRenderer::DrawAll(list);
    auto tris = All<TrianglesCommand>();
    ASSERT_EQ(tris.size(), 1u);
    // Half a turn from the bottom, clockwise: the fan passes two corners (3 triangles), all on
    // the left half.
    EXPECT_EQ(tris[0].vertices.size(), 9u);
    // The bar is 100 wide, so its middle is x = 50; the small excess allows for rounding in the
    // fan's trigonometry.
    for (const Vertex& v : tris[0].vertices) EXPECT_LE(v.position.x, 50.0001f);
    list.Reset();
    image->SetFillAmount(0);
    UiRenderer::DrawAll(list);
    // A fill of zero must leave no command at all, not an empty one.
    EXPECT_TRUE(list.Empty());
}

TEST_F(Drawing, PreserveAspectFitsTheSpriteInside) {
    auto* image = Make("Icon", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50})->AddComponent<Image>();
    image->SetSprite(Sprite::FromTexture(3, 20, 20));
    image->SetPreserveAspect(true);
    // A square sprite in a 100 x 50 rect is limited by the height to 50 x 50, and the 50 left over
    // is split into 25 on either side.
    EXPECT_EQ(image->DrawnRect({0, 0, 100, 50}), Rect(25, 0, 50, 50));
    EXPECT_EQ(image->DrawnRect({0, 0, 50, 100}), Rect(0, 25, 50, 50));
    EXPECT_EQ(image->DrawnRect({0, 0, 0, 0}), Rect(0, 0, 0, 0));  // no NaN from an empty rect
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Vertical);
    image->SetFillAmount(0.5f);
    UiRenderer::DrawAll(list);
    auto quads = All<QuadCommand>();
    ASSERT_EQ(quads.size(), 1u);
    // The lower half of the fitted square (y down in pixels: 300 - 25 .. 300).
    EXPECT_EQ(quads[0].rect, Rect(25, 275, 50, 25));
    // v grows downwards like the pixels, so the lower half of the sprite is v 0.5 to 1.
    EXPECT_EQ(quads[0].uv, Rect(0, 0.5f, 1, 0.5f));
}

TEST_F(Drawing, SlicedImagesKeepTheirCornersAtTheCanvasScale) {
    canvasObject->AddComponent<CanvasScaler>()->scaleFactor = 2;
    Canvas::SetScreenSize(800, 600);
    auto* image = Make("Panel", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50})->AddComponent<Image>();
    Sprite sprite = Sprite::FromTexture(4, 32, 32);
    sprite.border = {8, 8, 8, 8};
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    UiRenderer::DrawAll(list);
    auto quads = All<QuadCommand>();
    // The borders cut the panel into a grid of three by three, one quad for each cell.
    ASSERT_EQ(quads.size(), 9u);
    // The panel is 50 * 2 = 100 pixels high and stands on the bottom edge, so its top is at 600 -
    // 100 = 500.
    EXPECT_EQ(quads[0].rect, Rect(0, 500, 16, 16));  // the top-left corner: 8 texture pixels x 2
}

TEST_F(Drawing, ButtonsDrawWithTheirStateTint) {
    GameObject* b = Box("Button", {200, 150}, {100, 40});
    auto* button = b->AddComponent<Button>();  // before its graphic: found when needed
    b->AddComponent<Image>();
    button->SetInteractable(false);
    // No frame is stepped after the button is switched off, so the disabled tint has to be in
    // place by the time of the draw itself.
    UiRenderer::DrawAll(list);
    auto quads = All<QuadCommand>();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tint, Color32::From(button->colors().disabledColor));
}

}  // namespace
