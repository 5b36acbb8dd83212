/*
 * Implements the larger operations of the vector, quaternion, matrix and colour types. Angles
 * enter and leave in degrees and are turned into radians only for the trigonometry. Quaternions
 * carry rotations, and TRS turns one into matrix columns by rotating the scaled axes with it.
 * Matrix products, point transforms and the inverse then work on those columns. Nothing is kept
 * between calls.
 */
#include <cmath>
#include <cstdio>

#include "platform/base/Format.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"

namespace platform {

std::string Vector2::ToString() const { return "(" + FloatText(x) + ", " + FloatText(y) + ")"; }
std::string Vector3::ToString() const {
    return "(" + FloatText(x) + ", " + FloatText(y) + ", " + FloatText(z) + ")";
}
std::string Quaternion::ToString() const {
    return "(" + FloatText(x) + ", " + FloatText(y) + ", " + FloatText(z) + ", " + FloatText(w) + ")";
}

// The axis may have any usable length because it is normalised first. A quaternion stores half the
// angle: 90 degrees about up uses 45 and gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts on a vector first, which is why the product is written in reverse.
// EulerAngles inverts exactly this order, so the two must change together.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

// Expands the unit quaternion into rotation matrix terms and multiplies v by them. There is no
// normalising here, so a non-unit quaternion distorts the result. For (0, 0.707, 0, 0.707), yy and
// wy are both about 1, so forward (0, 0, 1) turns into right (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    float x2 = x * 2, y2 = y * 2, z2 = z * 2;
    float xx = x * x2, yy = y * y2, zz = z * z2;
    float xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A near-zero quaternion has no usable direction, so identity replaces a division by almost
    // nothing.
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    // Normalized gives zero for a vector that is too short, and such a forward defines no
    // direction to look in.
    if (f.SqrMagnitude() == 0) return identity();
    // The operand order matters: Cross(up, forward) gives right in this coordinate system, and
    // swapping them would mirror the basis.
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0) {
        // forward parallel to up: pick any perpendicular right axis
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f).Normalized();
    }
    // f and r are perpendicular unit vectors, so u is already unit length. It replaces the
    // caller's up, which need not be perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    // rotation matrix with columns r, u, f
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace equals 4w² - 1. When it is positive, w is large enough to divide by; otherwise the
    // largest diagonal entry selects x, y or z, so the divisor s, four times the chosen component,
    // stays well away from zero. Looking along (0, 0, -1) gives the diagonal -1, 1, -1 and trace
    // -1, so the y branch runs with s = 4 and yields (0, 1, 0, 0).
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation. Negating b when the dot product is negative makes the blend
    // take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // At less than about 1.8 degrees between the quaternions, sin(theta) is too small to divide by
    // reliably. A straight blend, normalised again, is practically the same there.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // The weights keep the angular speed constant and the result at unit length for unit inputs.
    // With theta at 60 degrees and t = 0.5, both are sin 30 / sin 60, about 0.577.
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The dot product is the cosine of half the angle, hence the doubling: 0.707 means 45, so 90
// degrees. The absolute value treats q and -q as equal, and the cap at 1 keeps rounding from
// giving acos an invalid input. Rotations closer than roughly 0.16 degrees report 0.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // inverse of q = qy * qx * qz
    float sinx = 2 * (w * x - y * z);
    // Rounding can push the value slightly past 1, where asin would return NaN.
    sinx = Mathf::Clamp(sinx, -1.0f, 1.0f);
    float ax, ay, az;
    // With x near plus or minus 90 degrees, the y and z turns share one axis and cannot be told
    // apart. z is set to 0 and y takes the whole combined turn.
    if (std::fabs(sinx) > 0.9999f) {
        ax = std::copysign(Mathf::PI / 2, sinx);
        ay = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        az = 0;
    } else {
        ax = std::asin(sinx);
        ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    }
    // fmod keeps the sign of its input, so negative angles get a full turn added: -90 becomes 270.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(ax * Mathf::Rad2Deg), wrap(ay * Mathf::Rad2Deg), wrap(az * Mathf::Rad2Deg)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// Equals translate * rotate * scale: a point is scaled, then rotated, then moved. Each of the
// first three columns is where a scaled axis lands after rotation, which saves two matrix
// products.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    Vector3 cx = q * Vector3(s.x, 0, 0), cy = q * Vector3(0, s.y, 0), cz = q * Vector3(0, 0, s.z);
    r.m[0][0] = cx.x; r.m[0][1] = cx.y; r.m[0][2] = cx.z; r.m[0][3] = 0;
    r.m[1][0] = cy.x; r.m[1][1] = cy.y; r.m[1][2] = cy.z; r.m[1][3] = 0;
    r.m[2][0] = cz.x; r.m[2][1] = cz.y; r.m[2][2] = cz.z; r.m[2][3] = 0;
    r.m[3][0] = t.x;  r.m[3][1] = t.y;  r.m[3][2] = t.z;  r.m[3][3] = 1;
    return r;
}

// Maps nearZ to -1 and farZ to 1 after the divide by w. With near 1 and far 3 the z terms are 2
// and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. aspect is width over height; it must
// not be zero, and the two planes must differ.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    Matrix4x4 r;
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // A new matrix starts as identity, and its leftover 1 in m[3][3] would be added to w, so
    // everything is cleared first.
    for (auto& col : r.m)
        for (float& v : col) v = 0;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    r.m[2][2] = (farZ + nearZ) / (farZ - nearZ);
    r.m[2][3] = 1;  // w = z (left-handed, looking down +z)
    r.m[3][2] = -2 * farZ * nearZ / (farZ - nearZ);
    return r;
}

// Scales and shifts each axis of the box to -1..1. For l = 0 and rr = 10 the scale is 0.2 and the
// offset -1, so 0 maps to -1 and 10 to 1. Opposite sides must differ. The last row stays as in
// identity, so w remains 1.
Matrix4x4 Matrix4x4::Ortho(float l, float rr, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.m[0][0] = 2 / (rr - l);
    r.m[1][1] = 2 / (t - b);
    r.m[2][2] = 2 / (f - n);
    r.m[3][0] = -(rr + l) / (rr - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Column c of the result is this matrix applied to column c of o, so in A * B, B acts
            // on a point first.
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    // A zero w has no finite projected point, so the undivided coordinates are returned.
    if (r.w == 0) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Skips the w row, so it matches MultiplyPoint only when that row is 0, 0, 0, 1, as TRS and
// Translate leave it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, since directions have no position. Scale still applies, so
// the result may need normalising.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan on a row-major copy
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The left half holds the matrix and the right half identity. Row steps that reduce
            // the left half to identity turn the right half into the inverse.
            a[r][c] = Get(r, c);
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        // Taking the largest remaining entry as pivot avoids dividing by zero while a usable row
        // exists and limits rounding error.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // No usable pivot means the matrix is singular to working precision. The result is then
        // all zeros, not identity, which callers can test for.
        if (std::fabs(a[pivot][c]) < 1e-12) {
            Matrix4x4 zero;
            for (auto& col : zero.m)
                for (float& v : col) v = 0;
            return zero;
        }
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        double inv = 1.0 / a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] *= inv;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                // The factor is copied first because the loop overwrites a[r][c] when k reaches c.
                double f = a[r][c];
                for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
            }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.Set(r, c, float(a[r][c + 4]));
    return out;
}

std::string Color::ToHex(bool withAlpha) const {
    Color32 c = Color32::From(*this);
    char buf[16];
    if (withAlpha)
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    else
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// out is written only on success, so a caller's default survives malformed text.
bool Color::TryParseHex(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    auto hex = [](char ch, int& v) {
        if (ch >= '0' && ch <= '9') v = ch - '0';
        else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
        else return false;
        return true;
    };
    int d[8];
    // Checks at most eight digits, the capacity of d. Longer text is then turned down by the
    // length test, as are lengths such as 4.
    for (size_t i = 0; i < text.size() && i < 8; ++i)
        if (!hex(text[i], d[i])) return false;
    if (text.size() == 3) {
        // Multiplying by 17 repeats the digit: F gives 15 * 17 = 255, and 8 gives 136, the same as
        // 88 in hex.
        out = {d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, 1};
        return true;
    }
    if (text.size() != 6 && text.size() != 8) return false;
    out = {(d[0] * 16 + d[1]) / 255.0f, (d[2] * 16 + d[3]) / 255.0f, (d[4] * 16 + d[5]) / 255.0f,
           text.size() == 8 ? (d[6] * 16 + d[7]) / 255.0f : 1.0f};
    return true;
}

std::string Color::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buf;
}

Color32 Color32::From(Color c) {
    // Clamping first keeps the product within a byte, and lround takes the nearest value: 0.5
    // gives 127.5, which becomes 128.
    auto ch = [](float v) { return uint8_t(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace platform
