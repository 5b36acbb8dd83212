#pragma once
// A retained list of drawing commands for one frame, produced by the UI and 3D layers and read by
// the back ends (offscreen or window). Commands are drawn strictly in order: whoever fills the
// list sorts 3D triangles back to front first (painter's order).
//
// All positions are target pixels with the origin at the TOP-LEFT and y pointing DOWN
// (see GfxTypes.h). Rects name their top-left corner.
#include <cstddef>
#include <span>
#include <variant>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/math/Rect.h"

namespace platform::gfx {

// Fills the whole target (ignoring clipping) with one colour.
struct ClearCommand {
    Color32 color;
};

// Every three vertices form one triangle; with a texture, each vertex colour multiplies the
// texture's colour at its uv.
struct TrianglesCommand {
    std::vector<Vertex> vertices;
    TextureId texture = NoTexture;
};

// An axis-aligned rectangle filled with the tint, or with the part `uv` (0..1, v down) of a
// texture multiplied by the tint.
struct QuadCommand {
    Rect rect;
    Color32 tint;
    TextureId texture = NoTexture;
    Rect uv{0, 0, 1, 1};
};

// Characters of one font and colour at given places (see TextLayoutResult::Runs).
struct GlyphRunCommand {
    FontSpec font;
    Color32 color;
    std::vector<PlacedGlyph> glyphs;
};

// Limits drawing to the intersection of this rect and the clip already in force.
struct PushClipCommand {
    Rect rect;
};

// Restores the clip in force before the matching push.
struct PopClipCommand {};

using DrawCommand =
    std::variant<ClearCommand, TrianglesCommand, QuadCommand, GlyphRunCommand, PushClipCommand, PopClipCommand>;

class DrawList {
public:
    void Clear(Color color);

    // Appends triangles (vertex count a multiple of 3, else ArgumentException). Consecutive calls
    // with the same texture share one command.
    void AddTriangles(std::span<const Vertex> vertices, TextureId texture = NoTexture);
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);

    void AddQuad(const Rect& rect, Color tint, TextureId texture = NoTexture, const Rect& uv = Rect(0, 0, 1, 1));

    // A nine-slice picture: the texture (textureWidth x textureHeight pixels) cut by `border`, its
    // corners drawn at `borderScale` target pixels per texture pixel. Where the rect is smaller than
    // the two borders of an axis, both shrink in proportion. Adds up to nine quads.
    void AddNineSlice(const Rect& rect, Color tint, TextureId texture, int textureWidth, int textureHeight,
                      const SliceBorder& border, float borderScale = 1);

    // An empty run is ignored.
    void AddGlyphRun(GlyphRunCommand run);

    void PushClip(const Rect& rect);
    // Throws InvalidOperationException without a matching PushClip.
    void PopClip();
    // Pushes still open (a back end closes them at the end of the frame).
    int ClipDepth() const { return clipDepth_; }

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    size_t TriangleCount() const;
    bool Empty() const { return commands_.empty(); }
    // Forgets every command, for the next frame (keeps the allocated memory).
    void Reset();

private:
    std::vector<DrawCommand> commands_;
    int clipDepth_ = 0;
};

}  // namespace platform::gfx
