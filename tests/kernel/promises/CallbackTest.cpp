/*
 * Checks how a Callback stores its target and what happens to the captures when it is copied,
 * moved, assigned or cleared. Small targets sit inside the object and large ones on the heap. The
 * tests follow ownership through shared_ptr use counts and follow trivial captures through a
 * checksum of their bytes. Empty function objects and null function pointers must give an empty
 * Callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kernel/promises/Callback.h"

namespace vantor::core {
namespace {

TEST(CallbackTest, SmallCapturesStayInlineLargeOnesGoToTheHeap) {
    auto shared = std::make_shared<int>(1);
    int a = 0, b = 0;
    Action small = [shared, &a, &b] { a += *shared; b += 2; };
    EXPECT_TRUE(small.IsInline());
    small();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    Action wrapped = std::function<void()>([&a] { a += 10; });  // a std::function fits as well
    EXPECT_TRUE(wrapped.IsInline());
    wrapped();
    EXPECT_EQ(a, 11);

    struct Big {
        char payload[200] = {};
    } big;
    big.payload[199] = 5;
    Callback<int()> large = [big] { return int(big.payload[199]); };
    EXPECT_FALSE(large.IsInline());
    EXPECT_EQ(large(), 5);
}

TEST(CallbackTest, CopiesAndMovesKeepTheirOwnCaptures) {
    auto counter = std::make_shared<int>(0);
    Callback<int(int)> add = [counter](int v) { return *counter += v; };
    Callback<int(int)> copy = add;
    // One reference each for counter, add and copy; the move below hands add's reference over, so
    // the count stays at three.
    EXPECT_EQ(counter.use_count(), 3);
    Callback<int(int)> moved = std::move(add);
    EXPECT_FALSE(add);
    EXPECT_EQ(counter.use_count(), 3);
    EXPECT_EQ(copy(2), 2);
    // Both targets share one int: 0 + 2 gives 2, then 2 + 3 gives 5.
    EXPECT_EQ(moved(3), 5);
    copy = nullptr;
    moved.Reset();
    EXPECT_EQ(counter.use_count(), 1);

    // Heap-stored targets are copied deeply and moved by pointer.
    struct Big {
        std::shared_ptr<int> p;
        char pad[100] = {};
    };
    Callback<int()> heap = [b = Big{counter}] { return *b.p; };
    Callback<int()> heapCopy = heap;
    EXPECT_EQ(counter.use_count(), 3);
    heap = std::move(heapCopy);
    // The move assignment drops heap's old target and takes over heapCopy's, leaving counter and
    // one capture.
    EXPECT_EQ(counter.use_count(), 2);
    EXPECT_EQ(heap(), 5);
}

// Trivial targets are copied and moved as their bytes, the smallest as fewer of them: every size up to
// the inline buffer keeps all of its captures through a copy, a move and a copy assignment.
template <std::size_t N>
void ExpectBytesSurvive() {
    SCOPED_TRACE(N);
    struct Capture {
        unsigned char bytes[N];
    } c;
    for (std::size_t i = 0; i < N; ++i) c.bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    Callback<int()> original = [c] {
        unsigned sum = 0;
        // Multiplying by 31 makes the sum depend on byte order, so swapped bytes show as well as
        // lost ones.
        for (std::size_t i = 0; i < N; ++i) sum = sum * 31u + c.bytes[i];
        return static_cast<int>(sum & 0x7fffffffu);
    };
    ASSERT_TRUE(original.IsInline());
    const int expected = original();
    Callback<int()> copy = original;
    Callback<int()> moved = std::move(original);
    // The mask keeps real results non-negative, so -1 can only mean that the assignment did not
    // replace this target.
    Callback<int()> assigned = [] { return -1; };
    assigned = copy;
    EXPECT_EQ(copy(), expected);
    EXPECT_EQ(moved(), expected);
    EXPECT_EQ(assigned(), expected);
}

TEST(CallbackTest, TrivialTargetsOfEverySizeKeepTheirCaptures) {
    ExpectBytesSurvive<1>();
    ExpectBytesSurvive<8>();
    ExpectBytesSurvive<16>();
    ExpectBytesSurvive<17>();
    ExpectBytesSurvive<24>();
    ExpectBytesSurvive<Action::InlineSize>();
}

TEST(CallbackTest, EmptyTargetsMakeAnEmptyCallback) {
    std::function<void()> none;
    Action fromEmpty = none;
    EXPECT_FALSE(fromEmpty);
    void (*noPointer)() = nullptr;
    Action fromNull = noPointer;
    EXPECT_FALSE(fromNull);
    EXPECT_THROW(fromNull(), std::bad_function_call);
}

}  // namespace
}  // namespace vantor::core
