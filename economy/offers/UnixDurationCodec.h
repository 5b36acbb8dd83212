#pragma once
// The data form of a UnixDuration field: {"seconds": N}; a bare whole number of seconds is read too.
#include "kernel/time/UnixDuration.h"
#include "platform/json/FieldCodec.h"

namespace platform::json {

template <>
struct ValueCodec<vantor::core::UnixDuration> {
    static void Write(const vantor::core::UnixDuration& value, Dom& out, WriteContext&) {
        out = Dom::object();
        out["seconds"] = value.seconds;
    }
    static bool Read(vantor::core::UnixDuration& value, const Dom& in, ReadContext& ctx) {
        const Dom* count = &in;
        if (in.is_object()) {
            auto found = in.find("seconds");
            if (found == in.end()) return true;
            count = &*found;
        }
        if (!count->is_number_integer()) return ctx.Error("A duration must be a whole number of seconds");
        value.seconds = count->get<int64_t>();
        return true;
    }
};

}  // namespace platform::json
