#pragma once
// A clipboard back end. The default one keeps the text inside the process; the window layer can put
// in one backed by the desktop's clipboard.
#include <string>

namespace platform::device {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() = 0;
};

}  // namespace platform::device
