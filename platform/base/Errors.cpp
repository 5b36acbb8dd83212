/*
 * Turns failures into names and text for logs. An exception_ptr cannot be inspected directly, so
 * the functions taking one rethrow it and sort it by catch clause, after handling null, which must
 * not be rethrown. The pointer form of Describe hands std exceptions to the reference form, which
 * builds the text.
 */
#include "platform/base/Errors.h"

namespace platform {

std::string_view ErrorKindName(ErrorKind kind) {
    // Without a default case a compiler can warn when a new kind has no name here; the return
    // after the switch covers values outside the enum.
    switch (kind) {
        case ErrorKind::Generic: return "Exception";
        case ErrorKind::NotFound: return "NotFoundException";
        case ErrorKind::InvalidOperation: return "InvalidOperationException";
        case ErrorKind::NullReference: return "NullReferenceException";
        case ErrorKind::InvalidCast: return "InvalidCastException";
        case ErrorKind::KeyNotFound: return "KeyNotFoundException";
        case ErrorKind::InvalidArgument: return "ArgumentException";
        case ErrorKind::ArgumentOutOfRange: return "ArgumentOutOfRangeException";
        case ErrorKind::IndexOutOfRange: return "IndexOutOfRangeException";
        case ErrorKind::EntryPointNotFound: return "EntryPointNotFoundException";
        case ErrorKind::MissingMember: return "MissingMemberException";
        case ErrorKind::Format: return "FormatException";
        case ErrorKind::NotSupported: return "NotSupportedException";
        case ErrorKind::Timeout: return "TimeoutException";
        case ErrorKind::DivideByZero: return "DivideByZeroException";
        case ErrorKind::Overflow: return "OverflowException";
        case ErrorKind::Io: return "IOException";
    }
    return "Exception";
}

ErrorKind KindOf(const std::exception_ptr& error) {
    if (!error) return ErrorKind::Generic;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Kind();
    } catch (...) {
        return ErrorKind::Generic;
    }
}

std::string MessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // The text is copied into the returned string, since the exception may be destroyed once
        // the handler ends.
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

std::string Describe(const std::exception& error) {
    // The cast looks at the dynamic type, so a NotFoundException caught as std::exception still
    // gives "NotFoundException: x", while a std::runtime_error gives "Exception: x".
    if (auto* ours = dynamic_cast<const Exception*>(&error)) {
        return std::string(ErrorKindName(ours->Kind())) + ": " + ours->Message();
    }
    return std::string("Exception: ") + error.what();
}

std::string Describe(const std::exception_ptr& error) {
    if (!error) return "Exception: null";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Describe(e);
    } catch (...) {
        return "Exception: Unknown exception";
    }
}

}  // namespace platform
