/*
 * Stores vectors, colours and rects as JSON lists of floats and reads them back by position, so
 * the order in a writer must match its reader. The readers all go through ReadNumbers, which
 * checks the count and that the numbers are finite. They read into a local list and assign the
 * target only after that passes, so a failed read leaves the old value.
 */
#include "platform/json/MathFields.h"

#include <cmath>
#include <string>

#include "platform/json/FieldCodec.h"

namespace platform::json {

bool ReadNumbers(std::vector<float>& values, const Dom& in, ReadContext& ctx, size_t count, const char* what,
                 bool optionalLast) {
    if (!ctx.Read(values, in)) return false;
    // A colour asks for 4 with optionalLast, so 3 or 4 numbers pass while 2 or 5 are an error.
    if (values.size() != count && !(optionalLast && values.size() == count - 1))
        return ctx.Error(std::string("A ") + what + " needs " + std::to_string(count) + " numbers");
    for (float f : values)
        if (!std::isfinite(f)) return ctx.Error(std::string("A ") + what + " needs finite numbers");
    return true;
}

void WriteVector2(const Vector2& v, Dom& out, WriteContext& ctx) { ctx.Write(std::vector<float>{v.x, v.y}, out); }
bool ReadVector2(Vector2& v, const Dom& in, ReadContext& ctx) {
    std::vector<float> n;
    if (!ReadNumbers(n, in, ctx, 2, "vector [x, y]")) return false;
    v = {n[0], n[1]};
    return true;
}

void WriteVector3(const Vector3& v, Dom& out, WriteContext& ctx) {
    ctx.Write(std::vector<float>{v.x, v.y, v.z}, out);
}
bool ReadVector3(Vector3& v, const Dom& in, ReadContext& ctx) {
    std::vector<float> n;
    if (!ReadNumbers(n, in, ctx, 3, "vector [x, y, z]")) return false;
    v = {n[0], n[1], n[2]};
    return true;
}

void WriteColor(const Color& c, Dom& out, WriteContext& ctx) {
    ctx.Write(std::vector<float>{c.r, c.g, c.b, c.a}, out);
}
bool ReadColor(Color& c, const Dom& in, ReadContext& ctx) {
    std::vector<float> n;
    if (!ReadNumbers(n, in, ctx, 4, "colour [r, g, b, a]", true)) return false;
    // Three numbers are allowed here, so n[3] may not exist: [1, 0, 0] gets alpha 1.
    c = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
    return true;
}

void WriteRect(const Rect& r, Dom& out, WriteContext& ctx) {
    ctx.Write(std::vector<float>{r.x, r.y, r.width, r.height}, out);
}
bool ReadRect(Rect& r, const Dom& in, ReadContext& ctx) {
    std::vector<float> n;
    if (!ReadNumbers(n, in, ctx, 4, "rect [x, y, width, height]")) return false;
    r = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

}  // namespace platform::json
