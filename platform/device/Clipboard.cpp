/*
 * Forwards each static clipboard call to one shared back end, held in a function-local static and
 * created on first use.
 */
#include "platform/device/Clipboard.h"

namespace platform::device {

namespace {

class MemoryClipboard : public IClipboard {
public:
    void SetText(const std::string& text) override { text_ = text; }
    std::string GetText() override { return text_; }

private:
    std::string text_;
};

std::shared_ptr<IClipboard>& Backend() {
    static std::shared_ptr<IClipboard> backend = std::make_shared<MemoryClipboard>();
    return backend;
}

}  // namespace

void Clipboard::SetText(const std::string& text) { Backend()->SetText(text); }
std::string Clipboard::GetText() { return Backend()->GetText(); }

std::shared_ptr<IClipboard> Clipboard::GetBackend() { return Backend(); }

void Clipboard::SetBackend(std::shared_ptr<IClipboard> backend) {
    // A null back end becomes a new MemoryClipboard, so text held by the earlier one is not
    // carried over.
    Backend() = backend ? std::move(backend) : std::make_shared<MemoryClipboard>();
}

}  // namespace platform::device
