/*
 * Parses rich text, lays it out with a measurer and emits glyph runs. Measuring for the layout
 * system works at scale 1, while drawing and link lookup work in screen pixels, and each has its
 * own cache filled through Ensure. Two counters tell caches when they are stale: Changed raises
 * both, but a new colour raises only version_, so the measured sizes survive. Describe calls
 * Changed after loading because reading bypasses the setters.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/assets/ReferenceCodec.h"
#include "platform/gfx/FixedTextMeasurer.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

namespace {
gfx::FixedTextMeasurer& FallbackMeasurer() {
    static gfx::FixedTextMeasurer m;
    return m;
}
// Not owned: a measurer set here has to stay alive until it is replaced. Null selects the
// fallback.
gfx::ITextMeasurer* currentMeasurer = nullptr;

gfx::TextAlignment Horizontal(TextAnchor a) {
    // Anchors are numbered row by row, three to a row, so the remainder is the column: 5 % 3 = 2
    // means right.
    switch (int(a) % 3) {
        case 1: return gfx::TextAlignment::Center;
        case 2: return gfx::TextAlignment::Right;
        default: return gfx::TextAlignment::Left;
    }
}
}  // namespace

void Text::SetMeasurer(gfx::ITextMeasurer* measurer) {
    currentMeasurer = measurer;
    // Sizes depend on the measurer, so layout has to run again. The caches notice the change by
    // comparing the measurer's address.
    LayoutRebuilder::MarkDirty();
}
gfx::ITextMeasurer& Text::measurer() { return currentMeasurer ? *currentMeasurer : FallbackMeasurer(); }

void Text::Changed() {
    ++version_;
    ++shapeVersion_;
    LayoutRebuilder::MarkDirty();
}

void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    Changed();
}
void Text::SetFontSize(float size) {
    fontSize_ = size;
    Changed();
}
void Text::SetFont(std::string face) {
    font_ = std::move(face);
    Changed();
}
void Text::SetFontStyle(gfx::FontStyle style) {
    fontStyle_ = style;
    Changed();
}
void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    Changed();
}
void Text::SetEnableWordWrapping(bool v) {
    wrap_ = v;
    Changed();
}
void Text::SetRichText(bool v) {
    richText_ = v;
    Changed();
}
void Text::SetLineSpacing(float v) {
    lineSpacing_ = v;
    Changed();
}
void Text::SetColor(Color value) {
    if (value == color()) return;
    Graphic::SetColor(value);
    // Colours are baked into the parsed spans, so the draw cache must be rebuilt, but no size
    // changes and layout is not marked dirty.
    ++version_;
}

// Returns the cache untouched if version, scale, width and measurer all match, otherwise parses
// and lays out again in place. The returned reference shows the new contents after a later
// rebuild. A maxWidth of 0 is what callers pass for unwrapped text.
const Text::Cache& Text::Ensure(Cache& cache, float scale, float maxWidth, unsigned version) const {
    gfx::ITextMeasurer& m = measurer();
    if (cache.valid && cache.version == version && cache.scale == scale && cache.maxWidth == maxWidth &&
        cache.measurer == &m)
        return cache;
    gfx::FontSpec base{font_, 16, fontStyle_};
    cache.parsed = RichText::Parse(text_, base, fontSize_, color(), scale, richText_);
    gfx::TextLayoutOptions options;
    options.maxWidth = maxWidth;
    options.alignment = Horizontal(alignment_);
    options.lineSpacing = lineSpacing_;
    try {
        cache.layout = gfx::TextLayout::Layout(m, cache.parsed.spans, options);
    } catch (const std::exception&) {
        cache.layout = {};  // an unknown face measures as nothing rather than breaking the frame
    }
    // Reached after a failed layout too, so the failure is cached and not retried until one of the
    // keys changes.
    cache.valid = true;
    cache.version = version;
    cache.scale = scale;
    cache.maxWidth = maxWidth;
    cache.measurer = &m;
    return cache;
}

// Repeats the scale and pixel rectangle that Draw derives from its context, so that queries made
// outside drawing agree with what is on screen. The context here has no draw list and serves only
// for the conversion.
void Text::PixelFrame(float& scale, Rect& pixels) const {
    RectTransform* r = rectTransform();
    Canvas* c = r ? r->rootCanvas() : nullptr;
    float s = c ? c->scaleFactor() : 1.0f;
    RectGeometry g = r ? r->geometry() : RectGeometry{};
    UiDrawContext ctx{nullptr, s, Canvas::screenSize().y};
    scale = s * g.scale.x;
    pixels = ctx.ToPixels(g.CanvasRect());
}

// Column and row become fractions 0, 0.5 or 1 of the spare room: a layout 80 wide in 200 pixels,
// centred, starts 60 in. Wrapped text gets no horizontal shift, because its lines were already
// aligned within the full width and would be moved twice.
Vector2 Text::Origin(const gfx::TextLayoutResult& layout, const Rect& pixels) const {
    float hFrac = float(int(alignment_) % 3) * 0.5f;
    float vFrac = float(int(alignment_) / 3) * 0.5f;
    float x = pixels.x + (wrap_ && pixels.width > 0 ? 0.0f : (pixels.width - layout.width) * hFrac);
    float y = pixels.y + (pixels.height - layout.height) * vFrac;
    return {x, y};
}

const gfx::TextLayoutResult& Text::pixelLayout() const {
    float scale;
    Rect pixels;
    PixelFrame(scale, pixels);
    return EnsureDraw(scale, wrap_ ? pixels.width : 0).layout;
}

Vector2 Text::textOrigin() const {
    float scale;
    Rect pixels;
    PixelFrame(scale, pixels);
    return Origin(EnsureDraw(scale, wrap_ ? pixels.width : 0).layout, pixels);
}

const std::vector<LinkInfo>& Text::links() const {
    // Only the version is compared, so a layout made for another scale or width is accepted here.
    if (!(drawCache_.valid && drawCache_.version == version_)) pixelLayout();
    return drawCache_.parsed.links;
}

const std::string& Text::parsedText() const {
    if (!(drawCache_.valid && drawCache_.version == version_)) pixelLayout();
    return drawCache_.parsed.plainText;
}

int Text::FindIntersectingLink(Vector2 screenPoint) const {
    float scale;
    Rect pixels;
    PixelFrame(scale, pixels);
    const Cache& cache = EnsureDraw(scale, wrap_ ? pixels.width : 0);
    Vector2 origin = Origin(cache.layout, pixels);
    // Screen points count up from the bottom and drawing counts down from the top: on a screen
    // 1080 high, y = 1000 becomes 80.
    Vector2 drawPoint{screenPoint.x, Canvas::screenSize().y - screenPoint.y};
    return cache.layout.TagAt(drawPoint - origin);
}

std::optional<std::string> Text::LinkIdAt(Vector2 screenPoint) const {
    // Called before links(), so the index and the list come from the same parse.
    int index = FindIntersectingLink(screenPoint);
    const auto& l = links();
    if (index < 0 || size_t(index) >= l.size()) return std::nullopt;
    return l[size_t(index)].linkId;
}

void Text::CalculateLayoutInputHorizontal() { preferred_[0] = Ensure(measureCache_, 1, 0, shapeVersion_).layout.width; }

// Height depends on the wrapped width, so the rectangle's width must be settled before this runs.
// The wrapped layout has its own cache; sharing one would make the two passes evict each other.
void Text::CalculateLayoutInputVertical() {
    RectTransform* r = rectTransform();
    float width = r ? r->rect().width : 0;
    const float wrapWidth = wrap_ && width > 0 ? width : 0;
    preferred_[1] = (wrapWidth > 0 ? Ensure(measureWrappedCache_, 1, wrapWidth, shapeVersion_)
                                   : Ensure(measureCache_, 1, 0, shapeVersion_))
                        .layout.height;
}

void Text::Draw(const UiDrawContext& context, const RectGeometry& geometry, float alpha) const {
    if (text_.empty()) return;
    Color tint = stateTint();
    float a = rendererAlpha() * alpha;
    if (a <= 0) return;
    float scale = context.scale * geometry.scale.x;
    Rect pixels = context.ToPixels(geometry.CanvasRect());
    const Cache& cache = EnsureDraw(scale, wrap_ ? pixels.width : 0);
    Vector2 origin = Origin(cache.layout, pixels);
    // Tint and alpha are applied to the finished runs, not to the cached layout, so a fade or
    // state change needs no new layout. Runs that end up fully transparent are skipped.
    for (gfx::GlyphRunCommand& run : cache.layout.Runs(origin)) {
        Color c = run.color.ToColor() * tint;
        c.a *= a;
        if (c.a <= 0) continue;
        run.color = Color32::From(c);
        context.list->AddGlyphRun(std::move(run));
    }
}

void Text::Describe(json::RecordBuilder<Text>& record) {
    record.Base<Graphic>()
        .Interface<ILayoutElement>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("font", &Text::font_)
        .Field("fontStyle", &Text::fontStyle_)
        .Field("alignment", &Text::alignment_)
        .Field("enableWordWrapping", &Text::wrap_)
        .Field("richText", &Text::richText_)
        .Field("lineSpacing", &Text::lineSpacing_)
        .AfterRead([](Text& t) { t.Changed(); });
}

}  // namespace platform::ui
