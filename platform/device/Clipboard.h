#pragma once
// The system clipboard's text, through a replaceable back end (in-process by default).
#include <memory>
#include <string>

#include "platform/device/IClipboard.h"

namespace platform::device {

class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();
    // nullptr puts back a fresh in-process clipboard.
    static void SetBackend(std::shared_ptr<IClipboard> backend);
    // The back end in use.
    static std::shared_ptr<IClipboard> GetBackend();
};

}  // namespace platform::device
