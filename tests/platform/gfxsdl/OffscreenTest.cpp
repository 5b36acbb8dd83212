/*
 * Renders draw lists to an image without a window and checks the resulting pixels, then puts such
 * images through the PNG and JPEG codec. A test fills a DrawList, an OffscreenRenderer draws it
 * using the fixture's fonts and textures, and ReadPixels hands back an Image to probe. Coordinates
 * have y pointing down. Tests about what survives between frames keep one renderer for several
 * Render calls, while the Draw helper starts with a new one each time. The codec tests also feed
 * in damaged files and headers with huge sizes, which must end in the right exception type.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <limits>
#include <thread>
#include <set>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/gfxsdl/OffscreenRenderer.h"

using namespace platform;
using namespace platform::gfx;

namespace {

// Fully opaque, so they can be compared exactly with pixels read back from an opaque target.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// Holds the font cache and texture registry that the renderers of one test share. Textures are
// handed over at each Render, so a change in the registry can show up in the next frame without
// rebuilding the renderer.
class Offscreen : public ::testing::Test {
protected:
    FontCache fonts;
    TextureRegistry textures;

    // A new renderer per call means no clip, texture or pixel can carry over from an earlier Draw.
    // A test that wants to see carry-over has to build its own renderer.
    Image Draw(const DrawList& list, int w = 64, int h = 48) {
        OffscreenRenderer r(w, h, fonts);
        r.Render(list, textures);
        return r.ReadPixels();
    }
};

// A triangle filling the lower-left half of the 64x48 target and a quad in the upper right.
DrawList TriangleAndQuad() {
    // The triangle's long edge is the diagonal y = x, so pixels with y well above x are red. The
    // quad covers x 40 to 59 and y 4 to 13, clear of the triangle, and the rest stays blue.
    DrawList list;
    list.Clear(Color::blue());
    list.AddTriangle({0, 0}, {0, 48}, {48, 48}, Color::red());
    list.AddQuad(Rect(40, 4, 20, 10), Color::green());
    return list;
}

size_t DistinctColours(const Image& img) {
    // Packs the four channels of each pixel into one 32-bit key, so two pixels that differ only in
    // alpha count as different colours.
    std::set<uint32_t> seen;
    for (size_t i = 0; i < img.Pixels().size(); i += 4)
        seen.insert(uint32_t(img.Pixels()[i]) << 24 | uint32_t(img.Pixels()[i + 1]) << 16 |
                    uint32_t(img.Pixels()[i + 2]) << 8 | img.Pixels()[i + 3]);
    return seen.size();
}

}  // namespace

TEST_F(Offscreen, DrawsTrianglesAndQuadsWhereTheListSays) {
    const Image img = Draw(TriangleAndQuad());
    ASSERT_EQ(img.Width(), 64);
    ASSERT_EQ(img.Height(), 48);
    EXPECT_EQ(img.GetPixel(5, 40), kRed);     // inside the triangle (y down: near the bottom left)
    EXPECT_EQ(img.GetPixel(30, 10), kBlue);   // right of the hypotenuse, outside the quad
    EXPECT_EQ(img.GetPixel(50, 9), kGreen);   // quad centre
    EXPECT_EQ(img.GetPixel(40, 4), kGreen);   // quad's top-left pixel
    EXPECT_EQ(img.GetPixel(60, 9), kBlue);    // just right of the quad
    EXPECT_EQ(img.GetPixel(50, 14), kBlue);   // just below it
    // Catches a frame that came out in a single colour, whatever the probes above hit.
    EXPECT_GE(DistinctColours(img), 3u);

    // Without a clear command a frame starts opaque black.
    DrawList quadOnly;
    quadOnly.AddQuad(Rect(0, 0, 4, 4), Color(1, 1, 1, 0.5f));
    const Image half = Draw(quadOnly);
    EXPECT_EQ(half.GetPixel(10, 10), kBlack);
    // Half of white over black is 255 * 0.5, about 128; one step of rounding either way is
    // accepted.
    EXPECT_NEAR(half.GetPixel(1, 1).r, 128, 1);  // alpha blends over the black
}

// Draws one half-transparent red triangle over a transparent clear into both kinds of target. The
// opaque one must read back alpha 255 even though the clear asked for 0, with the blend showing in
// the red channel alone.
TEST_F(Offscreen, OpaqueTargetsReadBackOpaqueAndTransparentOnesKeepAlpha) {
    DrawList list;
    list.Clear(Color::clear());
    list.AddTriangle({0, 0}, {64, 0}, {0, 48}, Color(1, 0, 0, 0.5f));
    const Image screen = Draw(list);
    EXPECT_EQ(screen.GetPixel(5, 5).a, 255);
    EXPECT_NEAR(screen.GetPixel(5, 5).r, 128, 2);

    // The fourth argument asks for a target that keeps its alpha, as a layer to be composed later
    // would need.
    OffscreenRenderer layer(64, 48, fonts, true);
    layer.Render(list, textures);
    const Image img = layer.ReadPixels();
    EXPECT_NEAR(img.GetPixel(5, 5).a, 128, 2);
    // Outside the triangle: 60/64 + 45/48 is more than 1, so this pixel shows the clear colour's
    // alpha.
    EXPECT_EQ(img.GetPixel(60, 45).a, 0);
}

// Compares encoded files rather than single pixels, so one differing byte anywhere in the frame
// fails. The white frame in between checks that nothing from it remains, and the new renderer in
// Draw checks that the result doesn't depend on the renderer's history.
TEST_F(Offscreen, SameListGivesSameBytes) {
    const DrawList list = TriangleAndQuad();
    OffscreenRenderer r(64, 48, fonts);
    r.Render(list, textures);
    const auto first = ImageCodec::EncodePng(r.ReadPixels());
    DrawList other;
    other.Clear(Color::white());
    r.Render(other, textures);
    r.Render(list, textures);
    const auto second = ImageCodec::EncodePng(r.ReadPixels());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, ImageCodec::EncodePng(Draw(list)));
    // Guards the comparisons above: if different frames encoded alike, the equalities would prove
    // nothing.
    EXPECT_NE(first, ImageCodec::EncodePng(Draw(other)));
}

// A pushed clip is cut down by the one below it, and a pop brings back the outer one. An
// intersection that comes out empty has to block drawing; treating it as "no clip" would paint the
// last quad over the whole frame.
TEST_F(Offscreen, ClipsNestAndPopBack) {
    DrawList list;
    list.PushClip(Rect(10, 10, 30, 30));
    list.PushClip(Rect(20, 0, 100, 100));  // intersects to x 20..40, y 10..40
    list.AddQuad(Rect(0, 0, 64, 48), Color::red());
    list.PopClip();
    list.AddQuad(Rect(0, 0, 15, 15), Color::green());  // only the outer clip applies now
    list.PushClip(Rect(50, 50, 5, 5));                 // entirely outside: nothing drawn
    list.AddQuad(Rect(0, 0, 64, 48), Color::blue());
    // Left open on purpose: the next frame must not inherit it.
    const Image img = Draw(list);
    // The probes sit on both sides of the borders: (39, 39) is the last pixel inside both clips,
    // (15, 20) is inside the outer one alone, and (25, 5) is inside the second but above the
    // first. The green quad starts at 0 but shows only from 10 on, so (12, 12) is green and (5, 5)
    // black.
    EXPECT_EQ(img.GetPixel(25, 20), kRed);
    EXPECT_EQ(img.GetPixel(39, 39), kRed);
    EXPECT_EQ(img.GetPixel(15, 20), kBlack);
    EXPECT_EQ(img.GetPixel(41, 20), kBlack);
    EXPECT_EQ(img.GetPixel(25, 5), kBlack);
    EXPECT_EQ(img.GetPixel(12, 12), kGreen);
    EXPECT_EQ(img.GetPixel(5, 5), kBlack);
    EXPECT_EQ(img.GetPixel(60, 45), kBlack);

    // Both frames must go through the same renderer here, since an inherited clip couldn't show
    // with a new one.
    OffscreenRenderer r(64, 48, fonts);
    r.Render(list, textures);
    DrawList next;
    next.AddQuad(Rect(0, 0, 64, 48), Color::blue());
    r.Render(next, textures);
    EXPECT_EQ(r.ReadPixels().GetPixel(2, 2), kBlue);
}

TEST_F(Offscreen, TexturesAreSampledTintedAndReuploadedWhenChanged) {
    // Red and green on top, blue and white below. Stretched over 40x40 each texel covers 20x20
    // pixels, so the probes at 10 and 30 land in the middle of a texel.
    Image checker(2, 2);
    checker.SetPixel(0, 0, kRed);
    checker.SetPixel(1, 0, kGreen);
    checker.SetPixel(0, 1, kBlue);
    checker.SetPixel(1, 1, Color32{255, 255, 255, 255});
    const TextureId id = textures.Add(checker);

    DrawList list;
    list.AddQuad(Rect(0, 0, 40, 40), Color::white(), id);
    // A source rectangle with negative width starts at u = 1 and runs back to 0, so the left part
    // of the quad shows the right column.
    list.AddQuad(Rect(40, 0, 20, 20), Color(1, 1, 1, 1), id, Rect(1, 0, -1, 1));  // mirrored
    // The corners share one texture coordinate, so the whole triangle takes a single texel: column
    // 0.5 * 2 = 1, row 0.75 * 2 = 1.5 rounded down to 1, the white one.
    const Vertex tri[3] = {{{0, 40}, {255, 255, 255, 255}, {0.5f, 0.75f}},
                           {{64, 40}, {255, 255, 255, 255}, {0.5f, 0.75f}},
                           {{0, 48}, {255, 255, 255, 255}, {0.5f, 0.75f}}};
    list.AddTriangles(tri, id);
    OffscreenRenderer r(64, 48, fonts);
    r.Render(list, textures);
    Image img = r.ReadPixels();
    EXPECT_EQ(img.GetPixel(10, 10), kRed);
    EXPECT_EQ(img.GetPixel(30, 10), kGreen);
    EXPECT_EQ(img.GetPixel(10, 30), kBlue);
    EXPECT_EQ(img.GetPixel(45, 5), kGreen);  // mirrored: green on the left
    EXPECT_EQ(img.GetPixel(2, 42), (Color32{255, 255, 255, 255}));

    // Same id, new pixels. The renderer has already drawn the old ones, so it has to notice the
    // change rather than reuse what it uploaded.
    textures.Update(id, Image(2, 2, kGreen));
    DrawList tinted;
    // The tint multiplies the texel channel by channel: green 255 * 0.5 gives 128.
    tinted.AddQuad(Rect(0, 0, 40, 40), Color(1, 1, 1, 1) * Color(0, 0.5f, 1, 1), id);
    r.Render(tinted, textures);
    img = r.ReadPixels();
    EXPECT_EQ(img.GetPixel(10, 10).g, 128);
    EXPECT_EQ(img.GetPixel(10, 10).r, 0);

    ScopedLogCapture log;
    // With the texture gone the quad is still drawn in its plain tint, (0, 128, 255). Two frames
    // use the missing id, yet it is logged once, so a lasting mistake can't flood the log.
    textures.Remove(id);
    r.Render(tinted, textures);
    r.Render(tinted, textures);
    EXPECT_EQ(r.ReadPixels().GetPixel(10, 10), (Color32{0, 128, 255, 255}));
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "unknown texture id"));
}

// A corner that is NaN or infinite drops its own triangle and leaves the rest of the batch alone.
// Pixel (30, 5) lies outside the green triangle but inside the area the infinite one would cover,
// so it must stay black.
TEST_F(Offscreen, LeavesOutTrianglesWithCornersAtInfinity) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    DrawList list;
    list.AddTriangle({0, 0}, {nan, 10}, {10, 10}, Color::red());
    list.AddTriangle({0, 0}, {inf, 0}, {0, inf}, Color::red());
    list.AddTriangle({0, 0}, {0, 48}, {48, 48}, Color::green());  // same batch, still drawn
    list.AddQuad(Rect(nan, 0, 10, 10), Color::red());
    const Image img = Draw(list);
    EXPECT_EQ(img.GetPixel(5, 40), kGreen);
    EXPECT_EQ(img.GetPixel(30, 5), kBlack);
}

TEST_F(Offscreen, BilinearTexturesBlendNeighbouringPixels) {
    Image pair(2, 1);
    pair.SetPixel(0, 0, kBlack);
    pair.SetPixel(1, 0, Color32{255, 255, 255, 255});
    const TextureId id = textures.Add(pair);
    DrawList list;
    list.AddQuad(Rect(0, 0, 64, 8), Color::white(), id);
    // Pixel 31 has its centre at 31.5 of 64, which is 0.98 in texels: just inside the left one.
    // Point sampling gives 0 there, while bilinear sampling is almost halfway between the texel
    // centres at 0.5 and 1.5.
    auto middle = [&] { return Draw(list).GetPixel(31, 4).r; };
    EXPECT_EQ(middle(), 0);  // point sampling: the left texel
    // The filter belongs to the texture, not to the draw list, so the same list gives a different
    // picture afterwards. The wide bounds below ask for a blend without fixing the exact weights.
    textures.SetFilter(id, TextureFilter::Bilinear);
    const int blended = middle();
    EXPECT_GT(blended, 60);
    EXPECT_LT(blended, 200);
}

TEST_F(Offscreen, RefusesBadSizes) {
    EXPECT_THROW(OffscreenRenderer(0, 10, fonts), ArgumentException);
    // One past the largest side an Image may have; the check has to cover the upper end as well as
    // zero.
    EXPECT_THROW(OffscreenRenderer(10, Image::MaxDimension + 1, fonts), ArgumentException);
}

TEST_F(Offscreen, ReadBackFrameSurvivesPngAndJpgRoundTrips) {
    const Image frame = Draw(TriangleAndQuad());
    const auto png = ImageCodec::EncodePng(frame);
    // A PNG file opens with an 8-byte signature whose second to fourth bytes are "PNG".
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(ImageCodec::Decode(png), frame);

    const std::string path = ::testing::TempDir() + "/gfx_frame.png";
    ImageCodec::SavePng(frame, path);
    EXPECT_EQ(ImageCodec::LoadFile(path), frame);

    // Alpha survives PNG.
    Image translucent(3, 1, Color32{10, 20, 30, 40});
    EXPECT_EQ(ImageCodec::Decode(ImageCodec::EncodePng(translucent)), translucent);

    // JPEG is lossy, so the picture is checked by size and by a pixel well away from an edge, with
    // tolerance, where PNG must match exactly.
    const Image jpg = ImageCodec::Decode(ImageCodec::EncodeJpg(frame, 95));
    ASSERT_EQ(jpg.Width(), frame.Width());
    ASSERT_EQ(jpg.Height(), frame.Height());
    const Color32 c = jpg.GetPixel(50, 9);  // middle of the green quad
    EXPECT_LT(c.r, 40);
    EXPECT_GT(c.g, 215);
    EXPECT_LT(c.b, 40);
}

TEST_F(Offscreen, BadPicturesGiveClearErrors) {
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_THROW(ImageCodec::Decode(junk), FormatException);
    EXPECT_THROW(ImageCodec::Decode({}), FormatException);
    // Keeps a valid signature and header but loses the end, so the failure has to come from
    // reading the data, not from recognising the format.
    auto png = ImageCodec::EncodePng(Image(8, 8, kRed));
    png.resize(png.size() / 2);
    EXPECT_THROW(ImageCodec::Decode(png), FormatException);
    EXPECT_THROW(ImageCodec::LoadFile("/nonexistent/picture.png"), IoException);
    EXPECT_THROW(ImageCodec::EncodePng(Image()), ArgumentException);
    // RGB bytes must fill the size they claim, or the encoder would read past them.
    const std::vector<uint8_t> rgb(4 * 2 * 3 - 1, 0);
    // 4 x 2 pixels at three bytes each need 24 bytes, and 23 are given.
    EXPECT_THROW(ImageCodec::EncodePngRgb24(4, 2, rgb), ArgumentException);
    EXPECT_THROW(ImageCodec::EncodeJpgRgb24(0, 2, {}), ArgumentException);
    EXPECT_THROW(ImageCodec::SavePng(Image(1, 1), "/nonexistent/dir/out.png"), IoException);
}

TEST_F(Offscreen, PicturesAnnouncingHugeSizesAreRefusedBeforeDecoding) {
    // True if decoding fails with a FormatException whose message holds the text, false if it
    // succeeds. Another exception type isn't caught and fails the test.
    auto contains = [](const std::vector<uint8_t>& bytes, const std::string& text) {
        try {
            ImageCodec::Decode(bytes);
        } catch (const FormatException& e) {
            return e.Message().find(text) != std::string::npos;
        }
        return false;
    };
    // Writes a big-endian 32-bit value, the byte order PNG uses.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(v >> (24 - 8 * k));
    };
    // A valid PNG whose header (with a correct checksum) claims 100000 x 100000 pixels.
    auto png = ImageCodec::EncodePng(Image(8, 8, kRed));
    // After the 8-byte signature and 4-byte length come the chunk type at 12, width at 16, height
    // at 20 and the checksum at 29. The checksum covers the type and 13 data bytes, 17 in all. It
    // has to be renewed, or the file could be refused for a bad checksum before its size is looked
    // at.
    put32(png, 16, 100000);
    put32(png, 20, 100000);
    put32(png, 29, uint32_t(crc32(0, png.data() + 12, 17)));
    EXPECT_TRUE(contains(png, "too large: 100000x100000"));

    // A JPEG whose frame header claims 60000 x 60000.
    auto jpg = ImageCodec::EncodeJpg(Image(8, 8, kRed));
    // Starts behind the two-byte start marker and hops from segment to segment. A segment's length
    // field counts itself but not the marker, hence the extra 2. The walk stops at a frame header,
    // marker 0xC0 to 0xC2.
    size_t sof = 2;
    while (sof + 9 < jpg.size() && !(jpg[sof] == 0xFF && jpg[sof + 1] >= 0xC0 && jpg[sof + 1] <= 0xC2))
        sof += 2 + (size_t(jpg[sof + 2]) << 8 | jpg[sof + 3]);
    ASSERT_LT(sof + 9, jpg.size());
    // In a frame header the height is at offset 5 and the width at 7, high byte first; 0xEA60 is
    // 60000.
    jpg[sof + 5] = jpg[sof + 7] = 0xEA;
    jpg[sof + 6] = jpg[sof + 8] = 0x60;
    EXPECT_TRUE(contains(jpg, "too large: 60000x60000"));

    // A GIF stores its width and height in the two 16-bit fields after the six-byte signature, so
    // this header alone claims 65535 x 65535.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    EXPECT_TRUE(contains(gif, "too large"));
    // An ordinary picture still decodes.
    EXPECT_EQ(ImageCodec::Decode(ImageCodec::EncodePng(Image(8, 8, kRed))).GetPixel(7, 7), kRed);
}

TEST_F(Offscreen, FramesEncodeOnWriterThreads) {
    const Image frame = Draw(TriangleAndQuad());
    const auto expected = ImageCodec::EncodePng(frame);
    // Sized before the threads start, so each writes to its own element and the vector never grows
    // under them. The frame is shared but only read.
    std::vector<std::vector<uint8_t>> results(4);
    std::vector<std::thread> writers;
    // The index is captured by value, because the loop variable has moved on by the time a thread
    // uses it.
    for (size_t i = 0; i < results.size(); ++i)
        writers.emplace_back([&, i] {
            for (int k = 0; k < 5; ++k) results[i] = ImageCodec::EncodePng(frame);
        });
    // Joining comes before the comparison: until then a writer may still be replacing its result.
    for (auto& w : writers) w.join();
    for (const auto& r : results) EXPECT_EQ(r, expected);
}
