/*
 * Pins down the small building blocks that other platform code relies on: text formatting, errors,
 * events, logging, checked arithmetic, random numbers and rotations. Most tests put edge cases
 * next to their exact expected result, such as NaN, division by zero or a handler list changed
 * during a raise. The event tests record calls in order, since the order and the set of handlers
 * that run are what is being promised.
 */
#include <gtest/gtest.h>

#include "platform/base/Checked.h"
#include "platform/base/Errors.h"
#include "platform/base/Event.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

using namespace platform;

enum class Phase { Ready, IsPlaying };
// Gives Format the names for Phase. A value missing from the table, such as 7, is printed as its
// number.
template <>
struct platform::EnumNames<Phase> {
    static constexpr std::pair<Phase, std::string_view> names[] = {{Phase::Ready, "Ready"},
                                                                  {Phase::IsPlaying, "IsPlaying"}};
};

TEST(Format, TextFormsOfTheSystem) {
    struct Case {
        // Floats use the shortest text that identifies them, so 0.1f prints as 0.1, and exponents
        // carry a sign and two digits. Doubled braces stand for literal ones, which turns {{{0}}}
        // with 5 into {5}.
        std::string got, want;
    } cases[] = {
        {Format("{0}", true), "True"},
        {Format("{0}", false), "False"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 1.0f), "1"},
        {Format("{0}", 1e20f), "1E+20"},
        {Format("{0}", 1e-6f), "1E-06"},
        {Format("{0}", -2.5), "-2.5"},
        {Format("{0}", std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {Format("{0}", -std::numeric_limits<float>::infinity()), "-Infinity"},
        {Format("Cannot begin level on phase: {0}", Phase::IsPlaying), "Cannot begin level on phase: IsPlaying"},
        {Format("{0}", static_cast<Phase>(7)), "7"},
        {Format("{1}-{0}-{1}", 1, "a"), "a-1-a"},
        {Format("{{{0}}}", 5), "{5}"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, BadPlaceholdersThrowFormatErrors) {
    // In turn: an index beyond the single argument, a name instead of an index, a missing close, a
    // stray close and an empty placeholder.
    for (const char* pattern : {"{1}", "{x}", "{0", "a}b", "{}"}) {
        try {
            Format(pattern, 1);
            ADD_FAILURE() << pattern;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::Format) << pattern;
        }
    }
}

TEST(Errors, KindAndTextFormTravelInsideExceptionPtr) {
    auto e = MakeError<InvalidOperationException>("Game in transition!");
    EXPECT_EQ(KindOf(e), ErrorKind::InvalidOperation);
    EXPECT_EQ(MessageOf(e), "Game in transition!");
    EXPECT_EQ(Describe(e), "InvalidOperationException: Game in transition!");
    // An exception from outside the platform's own types is described as plain "Exception" and has
    // the Generic kind.
    EXPECT_EQ(Describe(std::make_exception_ptr(std::runtime_error("boom"))), "Exception: boom");
    EXPECT_EQ(KindOf(std::make_exception_ptr(std::runtime_error("boom"))), ErrorKind::Generic);
}

TEST(Event, RaiseRunsOverTheListAsItStoodWhenTheRaiseBegan) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference, and filled in once the
    // second subscription exists.
    SubscriptionToken second = 0;
    ev.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        ev.Unsubscribe(second);                                          // still runs in this raise
        ev.Subscribe([&](int w) { calls.push_back("c" + std::to_string(w)); });  // only later raises
    });
    second = ev.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    calls.clear();
    ev.Raise(2);
    // The second handler is gone and the one added during the first raise now runs. This raise
    // adds another, which must not run yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
}

TEST(Event, ThrowingHandlerEndsTheRaiseAndKeysDeduplicate) {
    Event<> ev;
    int later = 0;
    ev.Subscribe([] { throw std::runtime_error("x"); });
    ev.Subscribe([&] { ++later; });
    EXPECT_THROW(ev.Raise(), std::runtime_error);
    // An exception passes out of Raise and the handlers after the one that threw are skipped.
    EXPECT_EQ(later, 0);

    Event<> keyed;
    int owner = 0;
    ListenerKey key{&owner, 1};
    auto t1 = keyed.Subscribe(key, [&] { ++later; });
    auto t2 = keyed.Subscribe(key, [&] { later += 100; });
    EXPECT_EQ(t1, t2);
    keyed.Raise();
    // The second subscription with the same key returned the first token and dropped its handler;
    // otherwise this would be 100 or 101.
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(keyed.Unsubscribe(key));
    EXPECT_FALSE(keyed.Contains(key));
    EXPECT_FALSE(keyed.Unsubscribe(key));
}

TEST(Event, ScopedConnectionOutlivingItsEventIsHarmless) {
    ScopedConnection c;
    int n = 0;
    {
        Event<> ev;
        c = ev.Connect([&] { ++n; });
        ev.Raise();
        c.Disconnect();
        ev.Raise();
        // Left connected while the event is destroyed. It was not raised again, so n stays at 1.
        c = ev.Connect([&] { ++n; });
    }
    c.Disconnect();  // event already gone
    EXPECT_EQ(n, 1);
}

TEST(Log, CaptureSinkSeesLevelsAndNestedCapturesRestoreConsole) {
    ScopedLogCapture outer;
    {
        ScopedLogCapture inner;
        Log::Warning("w");
        Log::Exception(MakeError<NotFoundException>("Link doesn't have any value"));
        EXPECT_EQ(inner->Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(inner->Contains(LogLevel::Exception, "NotFoundException: Link doesn't have any value"));
    }
    Log::Error("e");
    // The outer capture also receives what was logged while the inner one was active, in order.
    EXPECT_EQ(outer->Messages(), (std::vector<std::string>{"w", "NotFoundException: Link doesn't have any value", "e"}));
}

TEST(Checked, NoUndefinedBehaviourAtTheEdges) {
    EXPECT_EQ(SafeDiv<int64_t>(7, 0), 0);
    // Division truncates towards zero, so -3.5 becomes -3. INT32_MIN / -1 does not fit in 32 bits
    // and wraps back to INT32_MIN.
    EXPECT_EQ(SafeDiv<int64_t>(-7, 2), -3);
    EXPECT_EQ(SafeDiv<int32_t>(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(WrapAdd<int32_t>(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(FloatToInt<int32_t>(std::nanf("")), 0);
    // Values out of range saturate at the type's limit, while NaN becomes 0.
    EXPECT_EQ(FloatToInt<int32_t>(1e20f), INT32_MAX);
    EXPECT_EQ(FloatToInt<int32_t>(-2.9f), -2);
    // Halves go to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(RoundToInt(2.5f), 2);
    Random r(1);
    for (int i = 0; i < 100; ++i) {
        // An empty range returns its lower bound. Otherwise the upper bound is excluded, so
        // Range(0, 2) gives 0 or 1.
        EXPECT_EQ(r.Range(3, 3), 3);
        int v = r.Range(0, 2);
        EXPECT_TRUE(v == 0 || v == 1);
        float f = r.Value();
        EXPECT_TRUE(f >= 0.0f && f <= 1.0f);
    }
}

TEST(Math, RotationsFollowTheEngineConvention) {
    auto near = [](Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-5f; };
    // A quarter turn about y takes forward to right, and one about x takes forward to down, which
    // fixes the sign of both rotations.
    EXPECT_TRUE(near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    Quaternion q = Quaternion::Euler(30, 45, 10);
    Vector3 e = q.EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    // The direction need not have unit length; the rotated forward vector is compared with its
    // normalized form.
    Quaternion look = Quaternion::LookRotation(Vector3(1, -1, 1));
    EXPECT_TRUE(near(look * Vector3::forward(), Vector3(1, -1, 1).Normalized()));
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 2, 2});
    // Transforming a point and then applying the inverse must return it, which exercises
    // translation, rotation and scale together.
    EXPECT_TRUE(near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6}));
}
