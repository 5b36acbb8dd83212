/*
 * Turns a face name, pixel size and style into an open SDL2_ttf font, opened on first use and then
 * kept for the life of the cache or until its face is registered again. The measuring calls go
 * through Impl::Open, which picks the best file for the style and lets SDL2_ttf imitate what the
 * files lack. A face must be registered before a font of it can be opened, and the constructor
 * does that for the default one.
 */
#include "platform/gfxsdl/FontCache.h"

#include <cstdlib>
#include <fstream>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/gfxsdl/FontCacheImpl.h"
#include "platform/gfxsdl/SdlSupport.h"

namespace platform::gfx {

namespace {

bool Readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

// An empty result marks the style as absent, which is what Open tests for when it chooses a file.
std::string Existing(const std::string& path) { return Readable(path) ? path : std::string(); }

constexpr int kMaxFontSize = 1000;

}  // namespace

FontCache::Impl::~Impl() {
    for (auto& [key, f] : fonts)
        if (f.font) TTF_CloseFont(f.font);
}

// The reference stays good while other fonts are added, because map entries don't move, but
// registering the same face again ends it.
FontCache::Impl::OpenFont& FontCache::Impl::Open(const FontSpec& fontSpec) {
    const Key key{fontSpec.face, fontSpec.size, int(fontSpec.style)};
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;

    auto face = faces.find(fontSpec.face);
    if (face == faces.end()) throw ArgumentException(Format("Unknown font face: {0}", fontSpec.face));
    if (fontSpec.size < 1 || fontSpec.size > kMaxFontSize)
        throw ArgumentException(Format("Font size must be within 1..{0}, got {1}", kMaxFontSize, fontSpec.size));

    const bool bold = HasStyle(fontSpec.style, FontStyle::Bold);
    const bool italic = HasStyle(fontSpec.style, FontStyle::Italic);
    const FontFaceFiles& files = face->second;
    std::string path = files.regular;
    int synthetic = TTF_STYLE_NORMAL;
    // The closest file wins and only the missing part is imitated. With regular and bold files but
    // no bold italic one, a bold italic request opens the bold file and adds just the slant.
    // Without a bold file it starts from the regular one and adds both, even if an italic file
    // exists.
    if (bold && italic) {
        if (!files.boldItalic.empty()) {
            path = files.boldItalic;
        } else if (!files.bold.empty()) {
            path = files.bold;
            synthetic = TTF_STYLE_ITALIC;
        } else {
            synthetic = TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
        }
    } else if (bold) {
        // The path already names the regular file, so the fallback only has to set the flag.
        if (!files.bold.empty()) path = files.bold;
        else synthetic = TTF_STYLE_BOLD;
    } else if (italic) {
        if (!files.italic.empty()) path = files.italic;
        else synthetic = TTF_STYLE_ITALIC;
    }

    detail::EnsureTtf();
    TTF_Font* font = TTF_OpenFont(path.c_str(), fontSpec.size);
    if (!font) throw IoException(detail::SdlError(Format("Cannot open font {0}", path)));
    TTF_SetFontStyle(font, synthetic);
    // The entry is made only after the font has opened, so a failure leaves nothing in the cache
    // and the next call tries again.
    OpenFont& f = fonts[key];
    f.font = font;
    f.file = path;
    f.syntheticStyle = synthetic;
    f.metrics.ascent = float(TTF_FontAscent(font));
    // SDL2_ttf gives the descent as a negative number below the baseline; the sign is turned so
    // that -4 is kept as 4.
    f.metrics.descent = float(-TTF_FontDescent(font));
    f.metrics.lineHeight = float(TTF_FontLineSkip(font));
    return f;
}

SDL_Surface* FontCache::Impl::RenderGlyph(const FontSpec& fontSpec, char32_t codepoint, int& leftShift) {
    OpenFont& f = Open(fontSpec);
    leftShift = 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f.font, Uint32(codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0 && minx < 0)
        leftShift = minx;
    // Covers a space, whose box has no width, and also a failed metrics call, since both values
    // are then still zero.
    if (maxx <= minx) return nullptr;  // nothing to draw
    // White lets the painter tint one cached picture to any text colour. The caller must free the
    // surface.
    return TTF_RenderGlyph32_Blended(f.font, Uint32(codepoint), SDL_Color{255, 255, 255, 255});
}

std::string FontCache::DefaultFontDir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("TESSARY_FONT_DIR"); dir && *dir) return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

FontCache::FontCache(const std::string& fontDir) : impl_(std::make_unique<Impl>()) {
    const std::string base = fontDir + "/DejaVuSans";
    if (!Readable(base + ".ttf"))
        throw IoException(Format("Font file not found: {0}.ttf (install the fonts-dejavu-core package)", base));
    FontFaceFiles files{base + ".ttf", Existing(base + "-Bold.ttf"), Existing(base + "-Oblique.ttf"),
                        Existing(base + "-BoldOblique.ttf")};
    // Italic text is drawn with the oblique faces; without them SDL2_ttf slants the upright ones.
    if (files.italic.empty() || files.boldItalic.empty())
        Log::Warning(Format("The oblique faces {0}-Oblique.ttf and {0}-BoldOblique.ttf are missing; italic text is "
                            "slanted from the upright faces (install the fonts-dejavu-extra package)",
                            base));
    RegisterFace(DefaultFace, std::move(files));
}

FontCache::~FontCache() = default;

void FontCache::RegisterFace(const std::string& name, FontFaceFiles files) {
    // Tested before anything is closed, so a failed registration leaves the earlier face and its
    // open fonts in place. Only the regular file is required.
    if (!Readable(files.regular)) throw IoException(Format("Font file not found: {0}", files.regular));
    // Fonts already open for the old files are dropped.
    for (auto it = impl_->fonts.begin(); it != impl_->fonts.end();) {
        // The face name is the first part of the key, so this finds every open size and style of
        // the face.
        if (std::get<0>(it->first) == name) {
            TTF_CloseFont(it->second.font);
            it = impl_->fonts.erase(it);
        } else {
            ++it;
        }
    }
    impl_->faces[name] = std::move(files);
}

bool FontCache::HasFace(const std::string& name) const { return impl_->faces.count(name) != 0; }

FontMetrics FontCache::Metrics(const FontSpec& font) { return impl_->Open(font).metrics; }

float FontCache::Advance(const FontSpec& font, char32_t codepoint) {
    Impl::OpenFont& f = impl_->Open(font);
    if (auto it = f.advances.find(codepoint); it != f.advances.end()) return it->second;
    int advance = 0;
    // A failed lookup is stored as an advance of 0, so the font is asked once per character.
    if (TTF_GlyphMetrics32(f.font, Uint32(codepoint), nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
    return f.advances[codepoint] = float(advance);
}

float FontCache::Kerning(const FontSpec& font, char32_t previous, char32_t next) {
    Impl::OpenFont& f = impl_->Open(font);
    return float(TTF_GetFontKerningSizeGlyphs32(f.font, Uint32(previous), Uint32(next)));
}

bool FontCache::HasGlyph(const FontSpec& font, char32_t codepoint) {
    return TTF_GlyphIsProvided32(impl_->Open(font).font, Uint32(codepoint)) != 0;
}

}  // namespace platform::gfx
