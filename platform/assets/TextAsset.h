#pragma once
// A text file of the content folder, read as UTF-8 text.
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"

namespace platform {

class TextAsset : public Asset {
public:
    static constexpr std::string_view kTypeName = "Platform.TextAsset";
    static constexpr std::string_view kModuleName = "Platform";
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace platform
