#pragma once
// Rich-text markup to styled spans for text layout. Tags: <b> </b>, <i> </i>,
// <color=#RGB|#RRGGBB|#RRGGBBAA|name> </color> (names: black, blue, green, grey/gray, orange,
// purple, red, white, yellow; the value may be quoted), <size=N> (canvas units) or <size=N%>
// </size>, <link="id"> or <link=id> </link>. Tags nest; a closing tag without its opening tag is
// dropped; anything else that looks like a tag (unknown names, bad values, a '<' without '>') is
// kept as text. Spans inside a link carry the link's index as their tag.
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/TextLayout.h"
#include "platform/math/Color.h"

namespace platform::ui {

struct LinkInfo {
    std::string linkId;
    std::string linkText;
};

struct RichTextResult {
    std::vector<gfx::TextSpan> spans;
    std::vector<LinkInfo> links;
    std::string plainText;  // the text without its tags
};

class RichText {
public:
    // `pixelScale` multiplies every font size (the base one and those of <size>); sizes are rounded
    // to whole pixels and are at least 1.
    static RichTextResult Parse(std::string_view text, const gfx::FontSpec& baseFont, float baseSize,
                                Color baseColor, float pixelScale, bool richText = true);
    static bool TryParseColor(std::string_view value, Color& out);
};

}  // namespace platform::ui
