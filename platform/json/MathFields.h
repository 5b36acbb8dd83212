#pragma once
// Field codecs for the math types in documents: vectors, colours and rects as lists of finite
// numbers ([x, y, z], [r, g, b] or [r, g, b, a], [x, y, width, height]). For `.Field(name, member,
// write, read)` of record builders.
#include <cstddef>
#include <vector>

#include "platform/json/ReadContext.h"
#include "platform/json/WriteContext.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace platform::json {

// `count` finite numbers from a list (or `count - 1` when `optionalLast`); otherwise an error
// "A <what> needs <count> numbers" / "A <what> needs finite numbers".
bool ReadNumbers(std::vector<float>& values, const Dom& in, ReadContext& ctx, size_t count, const char* what,
                 bool optionalLast = false);

void WriteVector2(const Vector2& v, Dom& out, WriteContext& ctx);
bool ReadVector2(Vector2& v, const Dom& in, ReadContext& ctx);
void WriteVector3(const Vector3& v, Dom& out, WriteContext& ctx);
bool ReadVector3(Vector3& v, const Dom& in, ReadContext& ctx);
// Alpha is optional on reading (1 when absent).
void WriteColor(const Color& c, Dom& out, WriteContext& ctx);
bool ReadColor(Color& c, const Dom& in, ReadContext& ctx);
void WriteRect(const Rect& r, Dom& out, WriteContext& ctx);
bool ReadRect(Rect& r, const Dom& in, ReadContext& ctx);

}  // namespace platform::json
