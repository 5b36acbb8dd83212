// The UI layout pass over 2,000 rect transforms: a vertical list of 200 rows, each row a
// horizontal group of 9 cells with preferred widths (200 + 1,800 rects, plus the list).
//   BM_LayoutPass: one full pass (preferred sizes bottom-up, sizes and places top-down, both axes)
//   BM_RectGeometryFloor: the same number of rect computations from known parent geometry over a
//   plain vector (what placing costs without the tree walk and the layout components)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace platform;
using namespace platform::ui;

constexpr int kRows = 200;
constexpr int kCells = 9;

RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

void BM_LayoutPass(benchmark::State& state) {
    Runtime runtime;
    Canvas::SetScreenSize(540, 960);
    GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* list = GameObject::Create<RectTransform>("List", &canvasObject->transform());
    Rt(list).SetAnchorMin({0, 0});
    Rt(list).SetAnchorMax({1, 1});
    Rt(list).SetSizeDelta({0, 0});
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(1);
    column->SetChildForceExpandHeight(false);
    std::vector<RectTransform*> lastCells;
    int rects = 1;
    for (int r = 0; r < kRows; ++r) {
        GameObject* row = GameObject::Create<RectTransform>("Row", &list->transform());
        row->AddComponent<LayoutElement>()->SetPreferredHeight(3);
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->SetChildForceExpandWidth(false);
        h->SetChildForceExpandHeight(false);
        ++rects;
        for (int c = 0; c < kCells; ++c) {
            GameObject* cell = GameObject::Create<RectTransform>("Cell", &row->transform());
            auto* element = cell->AddComponent<LayoutElement>();
            element->SetPreferredWidth(float(10 + c));
            element->SetPreferredHeight(3);
            ++rects;
            if (c == kCells - 1) lastCells.push_back(&Rt(cell));
        }
    }
    int64_t passes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        LayoutRebuilder::RebuildAll();
        ++passes;
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    // The last cell of the last row: x = 10 + ... + 17 = 108, row top = 199 rows of 3 + 1 below the top.
    Rect last = lastCells.back()->canvasRect();
    if (std::fabs(last.x - 108) > 1e-3f || std::fabs(last.width - 18) > 1e-3f || std::fabs(last.height - 3) > 1e-3f ||
        std::fabs(last.y - (960 - 199 * 4.0f - 3)) > 1e-3f)
        state.SkipWithError("layout placed the cells wrongly");
    state.counters["rects"] = rects;
    state.counters["us_per_pass"] = passes > 0 ? us / double(passes) : 0;
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_RectGeometryFloor(benchmark::State& state) {
    Runtime runtime;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kRows * (kCells + 1); ++i) objects.push_back(GameObject::Create<RectTransform>("R"));
    RectGeometry parent;
    parent.rect = Rect(-270, -480, 540, 960);
    parent.origin = {270, 480};
    float sum = 0;
    for (auto _ : state) {
        for (GameObject* go : objects) {
            RectGeometry g = Rt(go).ChildGeometry(parent);
            sum += g.origin.x;
        }
        asm volatile("" : "+r"(sum));
    }
    if (!(sum > 0)) state.SkipWithError("floor computed nothing");
    state.counters["rects"] = double(objects.size());
}
BENCHMARK(BM_RectGeometryFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
