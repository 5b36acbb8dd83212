#pragma once
// A label that keeps the text and colour it is given, for tests of what writes to labels.
#include <functional>
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "ui/adapters/IText.h"

namespace uitest {

struct KeptText : platform::Component, vantor::core::IText {
    std::string text;
    platform::Color color;
    platform::Color Color() const override { return color; }
    void SetColor(platform::Color value) override { color = value; }
    std::string Text() const override { return text; }
    void SetText(std::string value) override { text = std::move(value); }

protected:
    std::function<void(const std::string&)> BeginAsync(std::string) override { return nullptr; }
};

}  // namespace uitest
