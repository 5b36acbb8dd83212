#pragma once
// A label: text in a font face, size (canvas units), style and colour, aligned in its rectangle
// (nine anchors), wrapped at the rectangle's width or not, with rich-text tags (see RichText).
//
// Layout happens in screen pixels (font size x the root canvas's scale factor x the accumulated
// local scale), so what is drawn and what the link hit test measures are the same glyph boxes.
// Fonts are measured by the process-wide measurer (SetMeasurer; a FixedTextMeasurer until the
// desktop build installs its font cache).
#include <string_view>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/ITextMeasurer.h"
#include "platform/gfx/TextLayout.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Text : public Graphic, public ILayoutElement {
public:
    static constexpr std::string_view kTypeName = "Platform.Text";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<Text>& record);

    const std::string& text() const { return text_; }
    virtual void SetText(std::string value);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    const std::string& font() const { return font_; }
    void SetFont(std::string face);
    gfx::FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(gfx::FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool enableWordWrapping() const { return wrap_; }
    void SetEnableWordWrapping(bool v);
    bool richText() const { return richText_; }
    void SetRichText(bool v);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v);
    void SetColor(Color value) override;

    // Links of the current text, in order of appearance.
    const std::vector<LinkInfo>& links() const;
    // Index of the link whose glyphs hold the screen point (pixels, lower-left origin), or -1.
    int FindIntersectingLink(Vector2 screenPoint) const;
    std::optional<std::string> LinkIdAt(Vector2 screenPoint) const;
    // The text without its tags.
    const std::string& parsedText() const;

    // The layout as drawn (pixels, relative to textOrigin) and where its top-left lies in draw-list
    // pixels (top-left origin).
    const gfx::TextLayoutResult& pixelLayout() const;
    Vector2 textOrigin() const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float preferredWidth() const override { return preferred_[0]; }
    float preferredHeight() const override { return preferred_[1]; }

    void Draw(const UiDrawContext& context, const RectGeometry& geometry, float alpha) const override;

    static void SetMeasurer(gfx::ITextMeasurer* measurer);
    static gfx::ITextMeasurer& measurer();

private:
    struct Cache {
        bool valid = false;
        unsigned version = 0;
        float scale = 0;
        float maxWidth = 0;
        const gfx::ITextMeasurer* measurer = nullptr;
        RichTextResult parsed;
        gfx::TextLayoutResult layout;
    };
    // The cache laid out again when `version` (the text's version for drawing, its shape version for
    // measuring), the scale, the wrap width or the measurer changed.
    const Cache& Ensure(Cache& cache, float scale, float maxWidth, unsigned version) const;
    const Cache& EnsureDraw(float scale, float maxWidth) const { return Ensure(drawCache_, scale, maxWidth, version_); }
    // Pixel scale and pixel rect (draw-list space) of the current geometry.
    void PixelFrame(float& scale, Rect& pixels) const;
    Vector2 Origin(const gfx::TextLayoutResult& layout, const Rect& pixels) const;
    void Changed();

    std::string text_;
    float fontSize_ = 14;
    std::string font_ = "DejaVuSans";
    gfx::FontStyle fontStyle_ = gfx::FontStyle::Regular;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1;
    unsigned version_ = 1;       // any change, the colour included
    unsigned shapeVersion_ = 1;  // changes that can move or resize the glyphs (not the colour)
    float preferred_[2] = {0, 0};
    mutable Cache drawCache_;
    // Measuring: the unwrapped width (the horizontal pass) and the height at the wrap width (the
    // vertical pass) are kept apart, so a layout pass lays a wrapped text out at most once per width.
    mutable Cache measureCache_;
    mutable Cache measureWrappedCache_;
};

}  // namespace platform::ui
