#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_detail {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Component(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

Vector3 Axis(int i) { return i == 0 ? Vector3::right() : i == 1 ? Vector3::up() : Vector3::forward(); }

// The box's axes in world space.
void BoxAxes(const WorldShape& box, Vector3 axes[3]) {
    for (int i = 0; i < 3; ++i) axes[i] = box.axisAligned ? Axis(i) : box.rotation * Axis(i);
}

bool AabbOverlapStrict(const Bounds& a, const Bounds& b) {
    const Vector3 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y && a0.z < b1.z && b0.z < a1.z;
}

// Separating-axis test of two oriented boxes (the 15 axes).
bool ObbOverlap(const WorldShape& a, const WorldShape& b) {
    Vector3 A[3], B[3];
    BoxAxes(a, A);
    BoxAxes(b, B);
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    float R[3][3], AbsR[3][3];
    // Edge pairs that are almost parallel give near-zero cross products; the small term keeps
    // them from reporting a false separation.
    constexpr float kParallel = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(A[i], B[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kParallel;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, A[0]), Vector3::Dot(d, A[1]), Vector3::Dot(d, A[2])};

    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) >= ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        const float rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >= ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            const float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist >= ra + rb) return false;
        }
    }
    return true;
}

// The box-local coordinates of a world point.
Vector3 ToBoxLocal(const WorldShape& box, Vector3 p) {
    const Vector3 rel = p - box.center;
    return box.axisAligned ? rel : Quaternion::Inverse(box.rotation) * rel;
}

Vector3 FromBoxLocal(const WorldShape& box, Vector3 local) {
    return box.center + (box.axisAligned ? local : box.rotation * local);
}

Vector3 ClampToBox(const WorldShape& box, Vector3 local) {
    return {std::clamp(local.x, -box.halfExtents.x, box.halfExtents.x),
            std::clamp(local.y, -box.halfExtents.y, box.halfExtents.y),
            std::clamp(local.z, -box.halfExtents.z, box.halfExtents.z)};
}

bool BoxSphereOverlap(const WorldShape& box, const WorldShape& sphere) {
    const Vector3 local = ToBoxLocal(box, sphere.center);
    const Vector3 nearest = ClampToBox(box, local);
    return (local - nearest).SqrMagnitude() < sphere.radius * sphere.radius;
}

}  // namespace

WorldShape WorldShape::Box(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    s.rotation = rotation;
    s.axisAligned = rotation == Quaternion::identity();
    Vector3 extents = s.halfExtents;
    if (!s.axisAligned) {
        Vector3 axes[3];
        BoxAxes(s, axes);
        const float e[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
        extents = {};
        for (int i = 0; i < 3; ++i) {
            extents.x += std::fabs(axes[i].x) * e[i];
            extents.y += std::fabs(axes[i].y) * e[i];
            extents.z += std::fabs(axes[i].z) * e[i];
        }
    }
    s.aabb.center = center;
    s.aabb.extents = extents;
    return s;
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    s.aabb.center = center;
    s.aabb.extents = {s.radius, s.radius, s.radius};
    return s;
}

bool WorldShape::valid() const {
    return Finite(center) && Finite(halfExtents) && std::isfinite(radius) && Finite(aabb.extents) &&
           std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
           std::isfinite(rotation.w);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!a.valid() || !b.valid()) return false;
    if (!AabbOverlapStrict(a.aabb, b.aabb)) return false;
    using K = WorldShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return (a.axisAligned && b.axisAligned) || ObbOverlap(a, b);
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).SqrMagnitude() < r * r;
    }
    return a.kind == K::Box ? BoxSphereOverlap(a, b) : BoxSphereOverlap(b, a);
}

std::optional<ShapeHit> Raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance) {
    if (!shape.valid() || !Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0)
        return std::nullopt;
    if (direction.SqrMagnitude() == 0) return std::nullopt;

    if (shape.kind == WorldShape::Kind::Sphere) {
        const Vector3 m = origin - shape.center;
        const float c = Vector3::Dot(m, m) - shape.radius * shape.radius;
        if (c <= 0) return std::nullopt;  // starts inside (or on the surface)
        const float b = Vector3::Dot(m, direction);
        if (b >= 0) return std::nullopt;  // outside and pointing away
        const float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        const float t = -b - std::sqrt(disc);
        if (t > maxDistance) return std::nullopt;
        ShapeHit hit;
        hit.distance = t;
        hit.point = origin + direction * t;
        hit.normal = (hit.point - shape.center).Normalized();
        return hit;
    }

    // Slabs in the box's own frame.
    const Vector3 o = ToBoxLocal(shape, origin);
    const Vector3 d = shape.axisAligned ? direction : Quaternion::Inverse(shape.rotation) * direction;
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float oi = Component(o, i), di = Component(d, i), e = Component(shape.halfExtents, i);
        if (di == 0) {
            if (oi <= -e || oi >= e) return std::nullopt;  // parallel and outside this slab
            continue;
        }
        float t0 = (-e - oi) / di, t1 = (e - oi) / di;
        float sign = -1;  // entering through the -e face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
    }
    if (enterAxis < 0 || tEnter > tExit || tEnter <= 0) return std::nullopt;  // misses, or starts inside
    if (tEnter > maxDistance) return std::nullopt;
    ShapeHit hit;
    hit.distance = tEnter;
    hit.point = origin + direction * tEnter;
    const Vector3 localNormal = Axis(enterAxis) * enterSign;
    hit.normal = shape.axisAligned ? localNormal : shape.rotation * localNormal;
    return hit;
}

Vector3 ClosestPoint(const WorldShape& shape, Vector3 point) {
    if (shape.kind == WorldShape::Kind::Sphere) {
        const Vector3 rel = point - shape.center;
        const float m = rel.Magnitude();
        if (m <= shape.radius) return point;
        return shape.center + rel * (shape.radius / m);
    }
    return FromBoxLocal(shape, ClampToBox(shape, ToBoxLocal(shape, point)));
}

}  // namespace platform::physics_detail
