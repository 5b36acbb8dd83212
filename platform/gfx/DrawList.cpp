#include "platform/gfx/DrawList.h"

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform::gfx {

void DrawList::Clear(Color color) { commands_.push_back(ClearCommand{Color32::From(color)}); }

void DrawList::AddTriangles(std::span<const Vertex> vertices, TextureId texture) {
    if (vertices.size() % 3 != 0)
        throw ArgumentException(Format("Triangle vertex count must be a multiple of 3, got {0}", vertices.size()));
    if (vertices.empty()) return;
    if (!commands_.empty()) {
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
    for (const auto& c : commands_)
        if (auto* t = std::get_if<TrianglesCommand>(&c)) n += t->vertices.size() / 3;
    return n;
}

void DrawList::Reset() {
    commands_.clear();
    clipDepth_ = 0;
}

}  // namespace platform::gfx
