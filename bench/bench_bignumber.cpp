// BigNumber operations against raw GMP as the floor: addition, comparison, fixed-point scaling
// and the short display form, on values of 3, 30 and 300 digits.
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/rel --target bench_bignumber
//   build/rel/bench/bench_bignumber --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <gmpxx.h>

#include "assets/values/BigNumber.h"
#include "bench/BenchCheck.h"
#include "assets/values/BigNumberExtensions.h"

using vantor::core::BigNumber;
using vantor::core::BigNumberExtensions;
using bench::Check;

namespace {

// A 4 followed by 7s: 3 gives 477. The leading 4 keeps the length when a value is doubled (954) or
// scaled by 1.15 (548). `count` must be at least 1, since the first character is written without a
// check.
mpz_class Digits(int64_t count) {
    std::string text(size_t(count), '7');
    text[0] = '4';
    return mpz_class(text);
}

// An empty asm statement that claims to read and write `value` in memory, so the compiler must
// produce the result on each pass and can't assume what it holds afterwards. GCC and Clang syntax.
template <typename T>
void Barrier(T& value) {
    asm volatile("" : "+m"(value));
}

// `r` keeps its storage between passes, so once it has grown to size the loop times the addition
// without an allocation.
void BM_RawAdd(benchmark::State& state) {
    mpz_class a = Digits(state.range(0)), b = Digits(state.range(0)), r;
    for (auto _ : state) {
        mpz_add(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        benchmark::DoNotOptimize(r.get_mpz_t());
    }
    Check(r == a * 2, "raw add");
}

// The same with a fresh result each time, as an operator that returns a new value must do.
void BM_RawAddNew(benchmark::State& state) {
    mpz_class a = Digits(state.range(0)), b = Digits(state.range(0)), r;
    for (auto _ : state) {
        mpz_class sum;
        mpz_add(sum.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        // The swap hands the new digits to `r` and leaves the previous ones in `sum`, which frees
        // them at the end of the pass: one allocation and one release each time.
        r.swap(sum);
        benchmark::DoNotOptimize(r.get_mpz_t());
    }
    Check(r == a * 2, "raw add, new result");
}

void BM_BigNumberAdd(benchmark::State& state) {
    BigNumber a(Digits(state.range(0))), b(Digits(state.range(0)));
    BigNumber r;
    for (auto _ : state) {
        r = a + b;
        benchmark::DoNotOptimize(&r);
    }
    Check(r.Value() == a.Value() * 2, "BigNumber add");
}

void BM_RawCompare(benchmark::State& state) {
    // The values differ by 1 and have the same length, so the comparison can't stop at the size or
    // the leading digits and has to reach the lowest limb.
    mpz_class a = Digits(state.range(0)), b = a + 1;
    int r = 0;
    for (auto _ : state) {
        r = mpz_cmp(a.get_mpz_t(), b.get_mpz_t());
        Barrier(r);
    }
    Check(r < 0, "raw compare");
}

void BM_BigNumberCompare(benchmark::State& state) {
    // The sum is a gmpxx expression object, not a number, so it is turned into an mpz_class before
    // BigNumber takes it.
    BigNumber a(Digits(state.range(0))), b(mpz_class(Digits(state.range(0)) + 1));
    bool r = false;
    for (auto _ : state) {
        r = a < b;
        Barrier(r);
    }
    Check(r, "BigNumber compare");
}

void BM_RawScale(benchmark::State& state) {
    mpz_class a = Digits(state.range(0)), r;
    for (auto _ : state) {
        // Multiplies before dividing to keep the fraction: 477 x 1150 = 548550, and the truncating
        // division gives 548. Dividing first would give 0.
        mpz_mul_si(r.get_mpz_t(), a.get_mpz_t(), 1150);
        mpz_tdiv_q_ui(r.get_mpz_t(), r.get_mpz_t(), 1000);
        benchmark::DoNotOptimize(r.get_mpz_t());
    }
    Check(r == a * 1150 / 1000, "raw scale");
}

void BM_MultiplyByFloat(benchmark::State& state) {
    mpz_class a = Digits(state.range(0)), r;
    for (auto _ : state) {
        r = BigNumberExtensions::MultiplyByFloat(a, 1.15f);
        benchmark::DoNotOptimize(r.get_mpz_t());
    }
    // The result must equal scaling by exactly 1150 thousandths, although 1.15f isn't exactly
    // 1.15. Values under 5 digits skip this test; both registered sizes take it.
    Check(state.range(0) < 5 || r == a * 1150 / 1000, "MultiplyByFloat");
}

// The floor of any short form: the decimal digits of the value.
void BM_RawDecimalText(benchmark::State& state) {
    mpz_class a = Digits(state.range(0));
    std::string s;
    for (auto _ : state) {
        s = a.get_str();
        benchmark::DoNotOptimize(s.data());
    }
    Check(s.size() == size_t(state.range(0)), "raw text");
}

void BM_ShortFormCached(benchmark::State& state) {
    // Starts from an empty cache, so the first pass computes the text and later ones ask for the
    // same value again.
    BigNumberExtensions::ResetCache();
    mpz_class a = Digits(state.range(0));
    std::string s;
    for (auto _ : state) {
        s = BigNumberExtensions::ToPrettyString(a);
        benchmark::DoNotOptimize(s.data());
    }
    Check(!s.empty(), "cached short form");
}

// Distinct values each time; the cache is emptied every 1024 values so that it stays small.
void BM_ShortFormUncached(benchmark::State& state) {
    BigNumberExtensions::ResetCache();
    mpz_class a = Digits(state.range(0));
    std::string s;
    int64_t i = 0;
    for (auto _ : state) {
        // The argument sets only the starting length: from 477, the value reaches 1000 after 523
        // passes and has four digits from then on.
        a += 1;
        s = BigNumberExtensions::ToPrettyString(a);
        benchmark::DoNotOptimize(s.data());
        // The low ten bits of `i` are zero at 1024, 2048 and so on. The reset is timed, its cost
        // spread over 1,024 values.
        if ((++i & 1023) == 0) BigNumberExtensions::ResetCache();
    }
    Check(!s.empty(), "uncached short form");
}

}  // namespace

// The arguments here and below are digit counts, read through state.range(0).
BENCHMARK(BM_RawAdd)->Arg(3)->Arg(30)->Arg(300);
BENCHMARK(BM_RawAddNew)->Arg(3)->Arg(30)->Arg(300);
BENCHMARK(BM_BigNumberAdd)->Arg(3)->Arg(30)->Arg(300);
BENCHMARK(BM_RawCompare)->Arg(3)->Arg(30)->Arg(300);
BENCHMARK(BM_BigNumberCompare)->Arg(3)->Arg(30)->Arg(300);
BENCHMARK(BM_RawScale)->Arg(30)->Arg(300);
BENCHMARK(BM_MultiplyByFloat)->Arg(30)->Arg(300);
BENCHMARK(BM_RawDecimalText)->Arg(3)->Arg(30)->Arg(300);
BENCHMARK(BM_ShortFormCached)->Arg(3)->Arg(30)->Arg(300);
BENCHMARK(BM_ShortFormUncached)->Arg(3)->Arg(30)->Arg(300);

BENCHMARK_MAIN();
