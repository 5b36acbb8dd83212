#pragma once
// Failure kinds carried as exceptions (and inside std::exception_ptr by promises).
// A failure has a kind and an exact message; tests compare both.
#include <exception>
#include <string>
#include <string_view>

namespace platform {

enum class ErrorKind {
    Generic,
    NotFound,
    InvalidOperation,
    NullReference,
    InvalidCast,
    KeyNotFound,
    InvalidArgument,
    ArgumentOutOfRange,
    IndexOutOfRange,
    EntryPointNotFound,
    MissingMember,
    Format,
    NotSupported,
    Timeout,
    DivideByZero,
    Overflow,
    Io,
};

// The exception-class name of a kind, as written in logs ("InvalidOperationException").
std::string_view ErrorKindName(ErrorKind kind);

class Exception : public std::exception {
public:
    explicit Exception(std::string message, ErrorKind kind = ErrorKind::Generic)
        : kind_(kind), message_(std::move(message)) {}
    ErrorKind Kind() const noexcept { return kind_; }
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    ErrorKind kind_;
    std::string message_;
};

template <ErrorKind K>
class KindException : public Exception {
public:
    explicit KindException(std::string message) : Exception(std::move(message), K) {}
};

using NotFoundException = KindException<ErrorKind::NotFound>;
using InvalidOperationException = KindException<ErrorKind::InvalidOperation>;
using NullReferenceException = KindException<ErrorKind::NullReference>;
using InvalidCastException = KindException<ErrorKind::InvalidCast>;
using KeyNotFoundException = KindException<ErrorKind::KeyNotFound>;
using ArgumentException = KindException<ErrorKind::InvalidArgument>;
using ArgumentOutOfRangeException = KindException<ErrorKind::ArgumentOutOfRange>;
using IndexOutOfRangeException = KindException<ErrorKind::IndexOutOfRange>;
using EntryPointNotFoundException = KindException<ErrorKind::EntryPointNotFound>;
using MissingMemberException = KindException<ErrorKind::MissingMember>;
using FormatException = KindException<ErrorKind::Format>;
using NotSupportedException = KindException<ErrorKind::NotSupported>;
using TimeoutException = KindException<ErrorKind::Timeout>;
using DivideByZeroException = KindException<ErrorKind::DivideByZero>;
using OverflowException = KindException<ErrorKind::Overflow>;
using IoException = KindException<ErrorKind::Io>;

// Kind of any exception (Generic for foreign exceptions, NotFound etc. for ours).
ErrorKind KindOf(const std::exception_ptr& error);
// The message alone ("" for a null pointer, "Unknown exception" for a non-std exception).
std::string MessageOf(const std::exception_ptr& error);
// The one text form of a failure in logs: "<KindName>: <message>".
std::string Describe(const std::exception_ptr& error);
std::string Describe(const std::exception& error);

template <typename E>
std::exception_ptr MakeError(std::string message) {
    return std::make_exception_ptr(E(std::move(message)));
}

}  // namespace platform
