/*
 * Passes text to and from SDL's clipboard, and answers from a copy held in the process after a
 * refused one, until SDL accepts a later text.
 */
#include "platform/gfxsdl/SdlClipboard.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace platform::gfx {

void SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) {
        useKept_ = false;
        return;
    }
    Log::Warning(std::string("The desktop refused the clipboard text: ") + SDL_GetError());
    kept_ = text;
    useKept_ = true;
}

std::string SdlClipboard::GetText() {
    if (useKept_) return kept_;
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL hands this string over to the caller.
    SDL_free(text);
    return result;
}

}  // namespace platform::gfx
