#pragma once
// Fonts from TrueType files through SDL2_ttf: faces registered by name, opened once per pixel
// size and style and kept, with their measurements for text layout. The face "DejaVuSans" is
// registered from the start: upright and bold from fonts-dejavu-core, italic and bold italic from
// the oblique faces of fonts-dejavu-extra (a warning is logged when those are missing).
#include <memory>
#include <string>

#include "platform/gfx/ITextMeasurer.h"

namespace platform::gfx {

// The files of one face; empty styles are made from the regular file by SDL2_ttf's synthetic
// bold and italic.
struct FontFaceFiles {
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;
};

class FontCache : public ITextMeasurer {
public:
    static constexpr const char* DefaultFace = "DejaVuSans";
    // The folder of the DejaVu fonts: $TESSARY_FONT_DIR when set, else the Debian location.
    static std::string DefaultFontDir();

    // Registers DefaultFace from fontDir; IoException when its regular file is missing.
    explicit FontCache(const std::string& fontDir = DefaultFontDir());
    ~FontCache() override;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // IoException when the regular file cannot be read; a face registered again is replaced.
    void RegisterFace(const std::string& name, FontFaceFiles files);
    bool HasFace(const std::string& name) const;

    // ArgumentException for an unknown face or a size outside 1..1000; IoException when a file
    // cannot be opened as a font.
    FontMetrics Metrics(const FontSpec& font) override;
    float Advance(const FontSpec& font, char32_t codepoint) override;
    float Kerning(const FontSpec& font, char32_t previous, char32_t next) override;
    // Whether the face has its own glyph for the character (others draw as the missing-glyph box).
    bool HasGlyph(const FontSpec& font, char32_t codepoint);

    // For the SDL back ends of this folder.
    struct Impl;
    Impl& GetImpl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
