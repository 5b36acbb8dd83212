// Cost of promises against a bare callback list, each body beside its floor in one run:
//   single (Then):  a pending Promise<int>, one Then, Resolve, drop
//   single (Done):  the same with Done
//   chain of 10:    Then on the promise, then nine more Then on the promise each answers, Resolve
//   All over 100:   All over 100 pending Promise<int>, Done on it, each input resolved in turn (the
//                   floor: 100 callbacks counting down, the last one calling the final callback)
// The floor of each body is a std::vector<std::function<void(int)>> made for the operation (one
// allocation: its room is reserved), holding the same callbacks, called in order; the ratios are to
// it. The same list keeping its room from one operation to the next (no allocation, as the pools
// keep theirs) is printed beside it as "kept". Every body checks its callbacks ran
// once each with their value. Printed: ns per operation (median of interleaved rounds), the ratio to
// the floor and heap allocations per operation once warm (the global operator new of this
// program counts them). The table is printed twice: before and after a second thread was started
// once (libstdc++ makes the counts of std::shared_ptr atomic from then on; the promise handles count
// without atomics either way, so the two tables should agree).
//
//   build/release/bench/bench_promises                   the tables
//   build/release/bench/bench_promises --only <case>     one body (or floor) alone, for callgrind:
//     valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/tmp/cg.out
//         build/release/bench/bench_promises --only single-then
//     (collection covers the measured loop only; divide the total Ir by the operations it prints;
//     bench/callgrind_promises.sh does this for every case and prints the ratios)
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT ((void)0)
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchCheck.h"
#include "bench/CountingNew.h"
#include "kernel/promises/Promise.h"

using bench::allocations;

namespace {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

constexpr int kAllInputs = 100;

using Floor = std::vector<std::function<void(int)>>;

// One body: runs one operation with value `v`, adding what its callbacks saw to `sum`; `expected`
// is what one operation adds.
struct Body {
    const char* name;
    const char* floorOf;  // the name of the floor body it is compared with (nullptr: a floor)
    int inputsPerOp;      // for the per-input figure of All
    void (*run)(long long& sum, int v);
    long long (*expected)(int v);
};

// The floor's list: made for the operation, or kept (emptied, its room kept) from the last one.
template <bool Kept>
Floor& FloorList(Floor& local, std::size_t room) {
    if constexpr (Kept) {
        static Floor list;
        list.clear();
        list.reserve(room);
        return list;
    } else {
        local.reserve(room);
        return local;
    }
}

template <bool Kept>
void FloorSingle(long long& sum, int v) {
    Floor local;
    Floor& list = FloorList<Kept>(local, 1);
    list.emplace_back([&sum](int x) { sum += x; });
    for (auto& f : list) f(v);
}

void SingleThen(long long& sum, int v) {
    auto p = Promise<int>::Create();
    p->Then([&sum](const int& x) { sum += x; });
    p->Resolve(v);
}

void SingleDone(long long& sum, int v) {
    auto p = Promise<int>::Create();
    p->Done([&sum](const int& x) { sum += x; });
    p->Resolve(v);
}

template <bool Kept>
void FloorChain(long long& sum, int v) {
    Floor local;
    Floor& list = FloorList<Kept>(local, 10);
    list.emplace_back([&sum](int x) { sum += x; });
    for (int k = 0; k < 9; ++k) list.emplace_back([&sum](int) { sum += 1; });
    for (auto& f : list) f(v);
}

void Chain(long long& sum, int v) {
    auto p = Promise<int>::Create();
    auto step = [&sum] { sum += 1; };
    p->Then([&sum](const int& x) { sum += x; })
        ->Then(step)
        ->Then(step)
        ->Then(step)
        ->Then(step)
        ->Then(step)
        ->Then(step)
        ->Then(step)
        ->Then(step)
        ->Then(step);
    p->Resolve(v);
}

template <bool Kept>
void FloorAll(long long& sum, int v) {
    Floor local;
    Floor& list = FloorList<Kept>(local, kAllInputs);
    static int remaining = 0;
    remaining = kAllInputs;
    for (int k = 0; k < kAllInputs; ++k)
        list.emplace_back([&sum](int) {
            if (--remaining == 0) sum += 1;
        });
    for (int k = 0; k < kAllInputs; ++k) list[k](v + k);
}

void All(long long& sum, int v) {
    static std::vector<IPromisePtr<int>> inputs = [] {
        std::vector<IPromisePtr<int>> l;
        l.reserve(kAllInputs);
        return l;
    }();
    for (int k = 0; k < kAllInputs; ++k) inputs.push_back(Promise<int>::Create());
    {
        auto all = Promise<>::All(inputs);
        all->Done([&sum] { sum += 1; });
        for (int k = 0; k < kAllInputs; ++k) static_cast<Promise<int>&>(*inputs[k]).Resolve(v + k);
    }
    inputs.clear();
}

long long One(int v) { return v; }
long long Ten(int v) { return v + 9; }
long long Hundred(int) { return 1; }

const Body kBodies[] = {
    {"floor-single", nullptr, 1, FloorSingle<false>, One},
    {"kept-single", nullptr, 1, FloorSingle<true>, One},
    {"single-then", "floor-single", 1, SingleThen, One},
    {"single-done", "floor-single", 1, SingleDone, One},
    {"floor-chain", nullptr, 1, FloorChain<false>, Ten},
    {"kept-chain", nullptr, 1, FloorChain<true>, Ten},
    {"chain-10", "floor-chain", 1, Chain, Ten},
    {"floor-all", nullptr, kAllInputs, FloorAll<false>, Hundred},
    {"kept-all", nullptr, kAllInputs, FloorAll<true>, Hundred},
    {"all-100", "floor-all", kAllInputs, All, Hundred},
};

long OpsOf(const Body& b) { return b.inputsPerOp > 1 ? 5000 : 200000; }

struct Figures {
    double ns = 0;
    double allocs = 0;
};

// Runs `ops` operations of `body` (after warming its pools), checks every callback ran once, and
// answers the time and allocations per operation.
Figures Run(const Body& body, long ops, bool collect = false) {
    long long sum = 0;
    for (int i = 0; i < 1000; ++i) body.run(sum, i & 0xff);
    sum = 0;
    long long expected = 0;
    for (long i = 0; i < ops; ++i) expected += body.expected(static_cast<int>(i & 0xff));
    const long long allocsBefore = allocations.load();
    if (collect) CALLGRIND_TOGGLE_COLLECT;
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < ops; ++i) body.run(sum, static_cast<int>(i & 0xff));
    const auto t1 = std::chrono::steady_clock::now();
    if (collect) CALLGRIND_TOGGLE_COLLECT;
    const long long allocs = allocations.load() - allocsBefore;
    bench::Check(sum == expected, "every callback ran once with its value");
    return {std::chrono::duration<double, std::nano>(t1 - t0).count() / double(ops), double(allocs) / double(ops)};
}

void Table(const char* title) {
    constexpr int rounds = 7;
    constexpr int n = sizeof(kBodies) / sizeof(kBodies[0]);
    std::vector<double> ns[n];
    double allocs[n] = {};
    for (int r = 0; r < rounds; ++r)
        for (int b = 0; b < n; ++b) {
            Figures f = Run(kBodies[b], OpsOf(kBodies[b]));
            ns[b].push_back(f.ns);
            allocs[b] = std::max(allocs[b], f.allocs);
        }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%s\n%-14s %12s %10s %14s %12s\n", title, "case", "ns per op", "x floor", "ns per input", "allocs/op");
    for (int b = 0; b < n; ++b) {
        const Body& body = kBodies[b];
        const double t = median(ns[b]);
        double ratio = body.floorOf ? 0.0 : 1.0;
        if (body.floorOf)
            for (int f = 0; f < n; ++f)
                if (std::strcmp(kBodies[f].name, body.floorOf) == 0) ratio = t / median(ns[f]);
        if (std::strncmp(body.name, "kept", 4) == 0)
            std::printf("%-14s %12.1f %10s %14.2f %12.2f\n", body.name, t, "-", t / body.inputsPerOp, allocs[b]);
        else
            std::printf("%-14s %12.1f %10.2f %14.2f %12.2f\n", body.name, t, ratio, t / body.inputsPerOp, allocs[b]);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--only") == 0) {
        for (const Body& body : kBodies)
            if (std::strcmp(body.name, argv[2]) == 0) {
                const long ops = OpsOf(body);
                Figures f = Run(body, ops, true);
                std::printf("%s: %ld operations, %.1f ns per op, %.2f allocations per op\n", body.name, ops, f.ns,
                            f.allocs);
                return 0;
            }
        std::fprintf(stderr, "unknown case %s\n", argv[2]);
        return 2;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: bench_promises [--only <case>]\n");
        return 2;
    }
    Table("single-threaded process");
    std::thread([] {}).join();
    Table("after a second thread was started once");
    return 0;
}
