#pragma once
// The desktop's clipboard through SDL (SDL_SetClipboardText / SDL_GetClipboardText). It needs SDL's
// video system: an SdlWindow puts one in as the device clipboard while it is open and puts the
// previous back end back when it closes, so headless runs keep the in-process clipboard.
#include <string>

#include "platform/device/IClipboard.h"

namespace platform::gfx {

class SdlClipboard : public device::IClipboard {
public:
    // A refused copy (SDL's error) is logged as a warning and the text kept in the process, so a
    // later GetText still answers it.
    void SetText(const std::string& text) override;
    // The desktop's clipboard text; the text kept after a refused copy when the desktop has none.
    std::string GetText() override;

private:
    std::string kept_;
    bool useKept_ = false;
};

}  // namespace platform::gfx
