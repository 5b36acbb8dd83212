/*
 * Checks what is handed to a renderer, judging recorded commands and stored pixels and not a
 * picture on screen. A frame is collected in a DrawList, whose commands name textures by id;
 * Render takes the list together with the registry that resolves those ids. Reset then empties the
 * list for the next frame, so whatever a renderer wants to keep has to be copied before that.
 */
#include <gtest/gtest.h>

#include "platform/base/Errors.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RecordingRenderer.h"
#include "platform/gfx/TextureRegistry.h"

using namespace platform;
using namespace platform::gfx;

TEST(DrawList, BatchesTrianglesOfOneTextureAndKeepsOrder) {
    DrawList list;
    list.Clear(Color::black());
    list.AddTriangle({0, 0}, {10, 0}, {0, 10}, Color::red());
    list.AddTriangle({0, 0}, {10, 0}, {0, 10}, Color::green());
    const Vertex textured[3] = {{{0, 0}, {}, {0, 0}}, {{1, 0}, {}, {1, 0}}, {{0, 1}, {}, {0, 1}}};
    list.AddTriangles(textured, 7);
    list.AddQuad(Rect(1, 2, 3, 4), Color::blue());
    list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Color::red());

    // Six additions give five commands: the red and green triangles share a texture and merge, so
    // the green one starts at vertex 3. Texture 7 opens a batch of its own.
    ASSERT_EQ(list.Commands().size(), 5u);
    EXPECT_TRUE(std::holds_alternative<ClearCommand>(list.Commands()[0]));
    const auto& first = std::get<TrianglesCommand>(list.Commands()[1]);
    EXPECT_EQ(first.vertices.size(), 6u);
    EXPECT_EQ(first.vertices[3].color, (Color32{0, 255, 0, 255}));
    EXPECT_EQ(std::get<TrianglesCommand>(list.Commands()[2]).texture, 7u);
    EXPECT_EQ(std::get<QuadCommand>(list.Commands()[3]).rect, Rect(1, 2, 3, 4));
    // A quad in between starts a new batch, so the painter's order holds.
    EXPECT_TRUE(std::holds_alternative<TrianglesCommand>(list.Commands()[4]));
    // Two merged triangles, the textured one and the last one; the quad is not counted.
    EXPECT_EQ(list.TriangleCount(), 4u);

    list.Reset();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.TriangleCount(), 0u);
}

TEST(DrawList, RefusesBrokenInput) {
    DrawList list;
    // Two vertices make no whole triangle.
    const Vertex two[2] = {};
    EXPECT_THROW(list.AddTriangles(two), ArgumentException);
    EXPECT_THROW(list.PopClip(), InvalidOperationException);
    list.PushClip(Rect(0, 0, 5, 5));
    list.PushClip(Rect(1, 1, 2, 2));
    EXPECT_EQ(list.ClipDepth(), 2);
    list.PopClip();
    list.PopClip();
    EXPECT_THROW(list.PopClip(), InvalidOperationException);
    // Two pushes and two pops. The calls that threw left no command behind, and the empty glyph
    // run below adds none either.
    EXPECT_EQ(list.Commands().size(), 4u);
    list.AddGlyphRun({});
    EXPECT_EQ(list.Commands().size(), 4u);
}

TEST(Image, ChecksSizesAndBounds) {
    Image img(3, 2, Color32{1, 2, 3, 4});
    // 3 x 2 pixels of four bytes each.
    EXPECT_EQ(img.Pixels().size(), 24u);
    EXPECT_EQ(img.GetPixel(2, 1), (Color32{1, 2, 3, 4}));
    img.SetPixel(2, 1, Color32{9, 8, 7, 6});
    // Pixels are stored row by row: (2, 1) starts at byte (1 * 3 + 2) * 4 = 20, with red first.
    EXPECT_EQ(img.Pixels()[20], 9);
    EXPECT_THROW(img.GetPixel(3, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(img.GetPixel(0, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(Image(-1, 2), ArgumentException);
    // 2 x 2 pixels need 16 bytes, one more than given.
    EXPECT_THROW(Image(2, 2, std::vector<uint8_t>(15)), ArgumentException);
    // These sides multiply to 2^60 pixels, too many for a 32-bit product, so the size must be
    // refused without relying on one.
    EXPECT_THROW(Image(1 << 30, 1 << 30), ArgumentException);
}

TEST(TextureRegistry, IdsAreNeverReusedAndVersionsGrow) {
    TextureRegistry reg;
    const TextureId a = reg.Add(Image(1, 1));
    const TextureId b = reg.Add(Image(2, 2));
    EXPECT_NE(a, NoTexture);
    EXPECT_NE(a, b);
    const uint64_t v = reg.Version(a);
    reg.Update(a, Image(4, 4));
    // The id stays the same when pixels are replaced, and the growing version is what shows the
    // change.
    EXPECT_GT(reg.Version(a), v);
    EXPECT_EQ(reg.Find(a)->Width(), 4);
    EXPECT_TRUE(reg.Remove(a));
    EXPECT_FALSE(reg.Remove(a));
    // Lookups of a removed id answer with null or 0, while changing it throws, as below.
    EXPECT_EQ(reg.Find(a), nullptr);
    EXPECT_EQ(reg.Version(a), 0u);
    // The freed id is not handed out again, so an old id cannot come to mean a new image.
    EXPECT_GT(reg.Add(Image(1, 1)), b);
    EXPECT_THROW(reg.Update(a, Image(1, 1)), KeyNotFoundException);
    EXPECT_THROW(reg.SetFilter(a, TextureFilter::Bilinear), KeyNotFoundException);
    EXPECT_EQ(reg.Filter(b), TextureFilter::Point);
    reg.SetFilter(b, TextureFilter::Bilinear);
    reg.Update(b, Image(3, 3));
    EXPECT_EQ(reg.Filter(b), TextureFilter::Bilinear);  // kept across new pixels
    EXPECT_THROW(reg.Add(Image()), ArgumentException);
    // b and the image added after the removal; the refused empty image is not counted.
    EXPECT_EQ(reg.Count(), 2u);
}

TEST(DrawList, NineSliceKeepsCornersAndStretchesTheRest) {
    DrawList list;
    // 30x30 texture with 10-pixel borders drawn into 100x50 at double scale.
    list.AddNineSlice(Rect(0, 0, 100, 50), Color::white(), 3, 30, 30, SliceBorder{10, 10, 10, 10}, 2);
    ASSERT_EQ(list.Commands().size(), 9u);
    auto quad = [&](size_t i) { return std::get<QuadCommand>(list.Commands()[i]); };
    // Corners are 10 texture pixels times 2, so 20 units, which leaves 60 x 10 for the centre. The
    // parts run row by row: 0 is the first corner, 4 the centre and 8 the opposite corner.
    EXPECT_EQ(quad(0).rect, Rect(0, 0, 20, 20));
    EXPECT_EQ(quad(0).uv, Rect(0, 0, 1.0f / 3, 1.0f / 3));
    EXPECT_EQ(quad(4).rect, Rect(20, 20, 60, 10));
    EXPECT_EQ(quad(8).rect, Rect(80, 30, 20, 20));
    EXPECT_FLOAT_EQ(quad(8).uv.xMax(), 1);
    EXPECT_EQ(quad(4).texture, 3u);

    // Smaller than its borders: they shrink in proportion and the middle parts vanish.
    list.Reset();
    list.AddNineSlice(Rect(0, 0, 10, 40), Color::white(), 3, 30, 30, SliceBorder{10, 10, 30, 10}, 1);
    float widths = 0;
    for (const auto& c : list.Commands()) {
        const auto& q = std::get<QuadCommand>(c);
        EXPECT_GT(q.rect.width, 0);
        // Only the row at y = 0 is summed, so each column counts once. A total of 10 means the
        // shrunken borders fill the width exactly.
        if (q.rect.y == 0) widths += q.rect.width;
    }
    EXPECT_FLOAT_EQ(widths, 10);
    // A texture width of 0 leaves nothing to divide the borders by for the uv.
    EXPECT_THROW(list.AddNineSlice(Rect(0, 0, 1, 1), Color::white(), 3, 0, 4, {}), ArgumentException);
}

TEST(RecordingRenderer, KeepsACopyOfTheLastFrame) {
    RecordingRenderer r(100, 50);
    TextureRegistry textures;
    DrawList list;
    list.AddQuad(Rect(0, 0, 1, 1), Color::red());
    r.Render(list, textures);
    list.Reset();
    list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Color::red());
    list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Color::red());
    r.Render(list, textures);
    // Emptied before the checks on purpose: a renderer that kept only a reference to the list
    // would now report no triangles.
    list.Reset();
    EXPECT_EQ(r.FrameCount(), 2);
    EXPECT_EQ(r.LastFrame().TriangleCount(), 2u);
    EXPECT_EQ(r.Width(), 100);
}
