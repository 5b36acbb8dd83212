#pragma once
// A text label as code drives it. SetAsync shows "..." at once and the promised value's text form
// when the promise resolves (in place of "{0}" in `format`); a rejected promise leaves "...". Only
// the latest SetAsync of a label may write it: an older promise settling later changes nothing, and
// neither does one that settles after the label is gone.
#include <functional>
#include <memory>
#include <string>

#include "kernel/promises/IPromise.h"
#include "platform/base/Format.h"
#include "platform/math/Color.h"

#include <string_view>

namespace vantor::core {

class IText {
public:
    static constexpr std::string_view kInterfaceName = "IText";
    virtual ~IText() = default;
    virtual platform::Color Color() const = 0;
    virtual void SetColor(platform::Color value) = 0;
    virtual std::string Text() const = 0;
    virtual void SetText(std::string value) = 0;

    template <typename T>
    void SetAsync(const IPromisePtr<T>& promise) {
        SetAsync(promise, "{0}");
    }
    template <typename T>
    void SetAsync(const IPromisePtr<T>& promise, std::string format) {
        std::function<void(const std::string&)> complete = BeginAsync(std::move(format));
        if (!promise || !complete) return;
        promise->Done([complete](const T& value) { complete(platform::ToText(value)); });
    }

    // `format` with every "{0}" replaced by `value`, literally (braces elsewhere stay as they are).
    static std::string FillFormat(const std::string& format, const std::string& value);

protected:
    // Shows the waiting text and returns the completion for this request: it writes the final text
    // only while this is the label's latest request and the label still exists.
    virtual std::function<void(const std::string&)> BeginAsync(std::string format) = 0;
};

}  // namespace vantor::core
