/*
 * Appends drawing commands to one list in call order, merging triangle batches that follow each
 * other with the same texture. The shape helpers reduce to simpler calls: AddTriangle goes through
 * AddTriangles, and AddNineSlice emits its cells through AddQuad. Clip pushes and pops are
 * commands in the same sequence, and clipDepth_ counts the open ones so that an unmatched pop
 * throws before anything is recorded. Reset clears the list and the count together.
 */
#include "platform/gfx/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform::gfx {

void DrawList::Clear(Color color) { commands_.push_back(ClearCommand{Color32::From(color)}); }

void DrawList::AddTriangles(std::span<const Vertex> vertices, TextureId texture) {
    if (vertices.size() % 3 != 0)
        throw ArgumentException(Format("Triangle vertex count must be a multiple of 3, got {0}", vertices.size()));
    // Zero passes the multiple-of-3 test, so this keeps commands without vertices out of the list.
    if (vertices.empty()) return;
    if (!commands_.empty()) {
        // Only the last command may take in more triangles; merging past a quad or a clip change
        // would alter the drawing order.
        if (auto* last = std::get_if<TrianglesCommand>(&commands_.back()); last && last->texture == texture) {
            last->vertices.insert(last->vertices.end(), vertices.begin(), vertices.end());
            return;
        }
    }
    commands_.push_back(TrianglesCommand{std::vector<Vertex>(vertices.begin(), vertices.end()), texture});
}

void DrawList::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const Color32 c32 = Color32::From(color);
    const Vertex v[3] = {{a, c32, {}}, {b, c32, {}}, {c, c32, {}}};
    AddTriangles(v);
}

void DrawList::AddQuad(const Rect& rect, Color tint, TextureId texture, const Rect& uv) {
    commands_.push_back(QuadCommand{rect, Color32::From(tint), texture, uv});
}

void DrawList::AddNineSlice(const Rect& rect, Color tint, TextureId texture, int textureWidth, int textureHeight,
                            const SliceBorder& border, float borderScale) {
    if (textureWidth < 1 || textureHeight < 1)
        throw ArgumentException(Format("Nine-slice texture size must be positive, got {0}x{1}", textureWidth,
                                       textureHeight));
    const float tw = float(textureWidth), th = float(textureHeight);
    // A non-finite border counts as 0, since std::clamp would pass NaN through. The second side is
    // limited to what the first leaves over, so the cuts cannot cross: on a texture 10 pixels
    // wide, borders of 8 and 5 become 8 and 2.
    auto clampBorder = [](float v, float limit) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, limit); };
    // Texture-space cuts (0..1).
    const float l = clampBorder(border.left, tw), r = clampBorder(border.right, tw - l);
    const float t = clampBorder(border.top, th), b = clampBorder(border.bottom, th - t);
    const float us[4] = {0, l / tw, (tw - r) / tw, 1};
    const float vs[4] = {0, t / th, (th - b) / th, 1};
    // Target-space cuts.
    auto cuts = [&](float start, float size, float first, float last, float* out) {
        float a = first * borderScale, z = last * borderScale;
        // One factor shrinks both borders until they just fill the size: 20 and 30 in a size of 25
        // give k = 0.5, hence 10 and 15. A negative size counts as 0 here.
        if (a + z > size && a + z > 0) {
            const float k = std::max(size, 0.0f) / (a + z);
            a *= k;
            z *= k;
        }
        out[0] = start;
        out[1] = start + a;
        out[2] = start + size - z;
        out[3] = start + size;
    };
    float xs[4], ys[4];
    cuts(rect.x, rect.width, l, r, xs);
    cuts(rect.y, rect.height, t, b, ys);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect dst(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            // A border of 0 yields empty cells, so a picture without borders comes out as a single
            // quad.
            if (dst.width <= 0 || dst.height <= 0) continue;
            AddQuad(dst, tint, texture, Rect(us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]));
        }
}

void DrawList::AddGlyphRun(GlyphRunCommand run) {
    if (run.glyphs.empty()) return;
    commands_.push_back(std::move(run));
}

void DrawList::PushClip(const Rect& rect) {
    commands_.push_back(PushClipCommand{rect});
    ++clipDepth_;
}

void DrawList::PopClip() {
    if (clipDepth_ == 0) throw InvalidOperationException("PopClip without a matching PushClip");
    commands_.push_back(PopClipCommand{});
    --clipDepth_;
}

size_t DrawList::TriangleCount() const {
    size_t n = 0;
    // Quads, including those of a nine-slice, add nothing to this count.
    for (const auto& c : commands_)
        if (auto* t = std::get_if<TrianglesCommand>(&c)) n += t->vertices.size() / 3;
    return n;
}

void DrawList::Reset() {
    commands_.clear();
    // A depth left over from open pushes would let an unmatched PopClip through in the next frame.
    clipDepth_ = 0;
}

}  // namespace platform::gfx
