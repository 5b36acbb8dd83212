/*
 * Builds world-space boxes and spheres and answers geometric questions about them. The factories
 * store non-negative sizes and a world box, which the tests rely on. Overlap rejects on validity,
 * then on the world boxes, and then runs the test for the pair of kinds. Sweep builds on the rest:
 * pairs with a closed form become a Raycast against a target grown by the mover, while other pairs
 * use Raycast to bound the stretch of path worth sampling and Overlap on moved copies.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::physics_detail {

namespace {

constexpr float Infinity() { return std::numeric_limits<float>::infinity(); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Component(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

Vector3 Axis(int i) { return i == 0 ? Vector3::right() : i == 1 ? Vector3::up() : Vector3::forward(); }

// The box's axes in world space.
void BoxAxes(const WorldShape& box, Vector3 axes[3]) {
    for (int i = 0; i < 3; ++i) axes[i] = box.axisAligned ? Axis(i) : box.rotation * Axis(i);
}

// Strict comparisons on every axis make boxes that share a face count as apart: spans 0 to 1 and 1
// to 2 fail at 1 < 1.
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

    // Face axes of a: b's reach along each is the sum of its half sizes weighted by the cosines.
    // For unit half sizes and b turned 45 degrees about z, b reaches about 1.414 along x, so
    // centers about 2.414 or more apart on x are separated.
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
    // The remaining nine axes are cross products of an edge of a with an edge of b. They are not
    // normalised, which leaves the comparison intact because the center distance and both reaches
    // carry the same length factor.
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

// std::clamp needs a low bound not above the high one, which holds because Box stores absolute
// half sizes. A point inside comes back unchanged.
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
        // Each world extent sums what the three rotated half axes contribute to it. Half sizes (2,
        // 1, 1) turned 90 degrees about z give about (1, 2, 1).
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
        // With a unit direction the quadratic's leading term is 1, so it drops out. From 5 units
        // left of a sphere of radius 1, aiming at its center: c = 24, b = -5, disc = 1, distance
        // 4.
        const Vector3 m = origin - shape.center;
        const float c = Vector3::Dot(m, m) - shape.radius * shape.radius;
        if (c < 0) return std::nullopt;  // starts inside
        const float b = Vector3::Dot(m, direction);
        if (b >= 0) return std::nullopt;  // outside (or on the surface) and pointing away
        const float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        const float t = std::max(0.0f, -b - std::sqrt(disc));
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
        // Division by zero is avoided here, and a ray running exactly along a face misses. Sweep
        // depends on this: an unrotated box sliding along a floor it touches does not hit it.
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
        // The last slab entered decides the hit face. A tie keeps the earlier axis, so a ray
        // meeting an edge exactly gets the x normal before y, and y before z.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
    }
    // Misses, or starts inside (a ray starting on the surface and going in hits at distance 0).
    if (enterAxis < 0 || tEnter > tExit || tEnter < 0 || tExit <= 0) return std::nullopt;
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
        // Inside points are returned as they are; with a non-negative radius this also catches a
        // zero distance, so the division below never sees m = 0.
        if (m <= shape.radius) return point;
        return shape.center + rel * (shape.radius / m);
    }
    return FromBoxLocal(shape, ClampToBox(shape, ToBoxLocal(shape, point)));
}

WorldShape Moved(const WorldShape& shape, Vector3 offset) {
    WorldShape s = shape;
    s.center = shape.center + offset;
    s.aabb.center = shape.aabb.center + offset;
    return s;
}

namespace {

float SmallestSize(const WorldShape& s) {
    if (s.kind == WorldShape::Kind::Sphere) return s.radius;
    return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
}

ShapeHit ContactAt(const WorldShape& moving, Vector3 direction, float t, const WorldShape& target) {
    ShapeHit hit;
    hit.distance = t;
    const Vector3 c = moving.center + direction * t;
    hit.point = ClosestPoint(target, c);
    const Vector3 n = c - hit.point;
    // The center can lie inside the target or on its surface, leaving no direction to normalise;
    // the normal then opposes the motion.
    hit.normal = n.SqrMagnitude() > 0 ? n.Normalized() : -direction;
    return hit;
}

}  // namespace

std::optional<ShapeHit> Sweep(const WorldShape& moving, Vector3 direction, float maxDistance, const WorldShape& target) {
    if (!moving.valid() || !target.valid() || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0)
        return std::nullopt;
    if (direction.SqrMagnitude() == 0) return std::nullopt;
    if (Overlap(moving, target)) {
        ShapeHit hit;
        hit.normal = -direction;
        hit.initial = true;
        return hit;
    }
    using K = WorldShape::Kind;
    // Growing the target by the mover's half sizes turns the mover into a point. Half sizes 0.5
    // and 1 give 1.5: a mover centered 5 to the left reaches the grown face after 3.5, when the
    // real faces meet.
    if (moving.kind == K::Box && target.kind == K::Box && moving.axisAligned && target.axisAligned) {
        const auto grown = WorldShape::Box(target.center, target.halfExtents + moving.halfExtents, Quaternion::identity());
        auto hit = Raycast(grown, moving.center, direction, maxDistance);
        // Raycast accepts a hit at exactly maxDistance, but there the shapes merely touch, so it
        // is dropped.
        if (!hit || !(hit->distance < maxDistance)) return std::nullopt;
        // Just the point is taken from ContactAt; the face normal from Raycast stays, since near
        // an edge the direction from nearest point to center would be slanted.
        const ShapeHit contact = ContactAt(moving, direction, hit->distance, target);
        hit->point = contact.point;
        return hit;
    }
    if (moving.kind == K::Sphere && target.kind == K::Sphere) {
        const auto grown = WorldShape::Sphere(target.center, target.radius + moving.radius);
        auto hit = Raycast(grown, moving.center, direction, maxDistance);
        if (!hit || !(hit->distance < maxDistance)) return std::nullopt;
        hit->point = target.center + hit->normal * target.radius;
        return hit;
    }

    // Convex shapes moving along a line overlap over one interval of distances; it lies where the
    // world boxes overlap.
    const auto grownBox = WorldShape::Box(target.aabb.center, target.aabb.extents + moving.aabb.extents,
                                          Quaternion::identity());
    float start = 0;  // the world boxes may already overlap
    if (!grownBox.aabb.Contains(moving.aabb.center)) {
        auto entry = Raycast(grownBox, moving.aabb.center, direction, maxDistance);
        if (!entry || !(entry->distance < maxDistance)) return std::nullopt;
        start = entry->distance;
    }
    // Where the path leaves the grown box: cast back from beyond it.
    const float far = start + 2 * (grownBox.aabb.extents.Magnitude() + 1);
    auto exit = Raycast(grownBox, moving.aabb.center + direction * far, -direction, Infinity());
    const float end = std::min(maxDistance, exit ? far - exit->distance : far);
    // The floor keeps flat or zero-size shapes from producing a zero step.
    const float size = std::max(std::min(SmallestSize(moving), SmallestSize(target)), 1e-6f);
    // A quarter of the smaller size per step, stretched when needed to hold the count near 65536.
    // Size 0.5 steps by 0.125, but over a span of 16384 by 0.25.
    const float stepLength = std::max(size * 0.25f, (end - start) / 65536.0f);
    const int steps = int(std::ceil((end - start) / stepLength));
    float before = start;
    for (int i = 0; i <= steps; ++i) {
        float t = start + stepLength * float(i);
        if (t >= end) {
            if (end >= maxDistance) break;  // the hit must lie below maxDistance
            t = end;
        }
        if (!Overlap(Moved(moving, direction * t), target)) {
            before = t;
            continue;
        }
        float lo = before, hi = t;  // no overlap at lo (or lo is the entry), overlap at hi
        // Halving a bracket of 0.125 at size 0.5 takes eight rounds to get below 0.0005.
        while (hi - lo > size * 1e-3f) {
            const float mid = lo + (hi - lo) * 0.5f;
            // Far along the path, neighbouring floats can lie wider apart than the tolerance; the
            // midpoint then equals an end and the loop would not finish.
            if (mid <= lo || mid >= hi) break;
            if (Overlap(Moved(moving, direction * mid), target)) hi = mid;
            else lo = mid;
        }
        return ContactAt(moving, direction, hi, target);
    }
    return std::nullopt;
}

}  // namespace platform::physics_detail
