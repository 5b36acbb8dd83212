#pragma once
// What a test reads off a promise and off the captured engine log: the value of a resolved promise,
// the message and kind of a rejected one, and how many logged messages of a level hold a text.
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/promises/IPromise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace outcomes {

// The value of a resolved promise (the empty value otherwise).
template <typename T>
T ResultOf(const vantor::core::IPromisePtr<T>& promise) {
    T value{};
    promise->Done([&](const T& v) { value = v; });
    return value;
}

// The message of a rejected promise's failure; "<no failure>" while it is not rejected.
template <typename T>
std::string FailureText(const vantor::core::IPromisePtr<T>& promise) {
    std::string text = "<no failure>";
    promise->Catch([&](const std::exception_ptr& e) { text = platform::MessageOf(e); });
    return text;
}

// The kind of a rejected promise's failure; Generic while it is not rejected or for a foreign one.
template <typename T>
platform::ErrorKind FailureKind(const vantor::core::IPromisePtr<T>& promise) {
    platform::ErrorKind kind = platform::ErrorKind::Generic;
    promise->Catch([&](const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const platform::Exception& ex) {
            kind = ex.Kind();
        } catch (...) {
        }
    });
    return kind;
}

// The messages logged at `level` that contain `text`.
inline size_t CountLogged(const platform::CaptureSink& sink, platform::LogLevel level, std::string_view text) {
    size_t n = 0;
    for (const std::string& message : sink.Messages(level))
        if (message.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace outcomes
