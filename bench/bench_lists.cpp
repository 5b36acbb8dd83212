// Element sets and the infinite list.
//   BM_ElementSetFirstBind/1000: 1,000 values on a new set (1,000 clones made and initialised)
//   BM_ElementSetRebind/1000, /10: a set that holds 1,000 clones bound again to 1,000 or 10 values
//     (every clone is hidden first, then one shown and bound per value)
//   BM_ElementSetFloor/1000, /10: the same activations and SetUp calls on the same objects in a
//     plain loop (what binding costs without the set)
//   BM_InfiniteListScroll/1000, /100000: one frame of a list scrolled by one row: the content moves
//     100 units and UpdateElements steps the ring (viewport 500, rows 100: a ring of 6); the scroll
//     turns at either end. The ring, not the list, must set the cost: both lengths cost the same.
//   BM_InfiniteListFloor: what one ring step must do at least: one SetUp and one move of a row
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTypes.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/lists/ListTypes.h"

namespace {

using namespace platform;
using namespace platform::ui;
using namespace vantor::utils::ui;

struct Row : ElementFor<int> {
    static constexpr std::string_view kTypeName = "Bench.Row";
    static constexpr std::string_view kModuleName = "Bench";
    int shown = -1;
    void OnClicked() override {}
    void OnSetUp(const int& value) override { shown = value; }
};

RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterUiTypes();
    RegisterListTypes();
    json::RegisterRecord<Row>(reflect::TypeRegistry::Default()).Base<Element>();
}

std::vector<int> Values(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

ElementSet* MakeSet() {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* object = GameObject::Create<RectTransform>("Set", &canvas->transform());
    auto* set = object->AddComponent<ElementSet>();
    GameObject* row = GameObject::Create<RectTransform>("Row", &object->transform());
    set->element.Reset(row->AddComponent<Row>());
    return set;
}

// The value shown by the last active row must be the last value bound.
bool Bound(ElementSet& set, int count) {
    if (set.ActiveElementsCount() != count) return false;
    return count == 0 || set.GetElementAt<Row>(count - 1)->shown == count - 1;
}

void BM_ElementSetFirstBind(benchmark::State& state) {
    Register();
    Runtime runtime;
    const std::vector<int> values = Values(static_cast<int>(state.range(0)));
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        ElementSet* set = MakeSet();
        state.ResumeTiming();
        set->SetUp<Row, int>(values);
        state.PauseTiming();
        ok = ok && set->ElementsCount() == static_cast<int>(values.size()) && Bound(*set, static_cast<int>(values.size()));
        Object::DestroyImmediate(set->gameObject()->transform().parent()->gameObject());
        state.ResumeTiming();
    }
    if (!ok) state.SkipWithError("the set did not bind every value");
}
BENCHMARK(BM_ElementSetFirstBind)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ElementSetRebind(benchmark::State& state) {
    Register();
    Runtime runtime;
    ElementSet* set = MakeSet();
    set->SetUp<Row, int>(Values(1000));
    const std::vector<int> values = Values(static_cast<int>(state.range(0)));
    for (auto _ : state) set->SetUp<Row, int>(values);
    if (set->ElementsCount() != 1000 || !Bound(*set, static_cast<int>(values.size())))
        state.SkipWithError("the set did not rebind");
}
BENCHMARK(BM_ElementSetRebind)->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_ElementSetFloor(benchmark::State& state) {
    Register();
    Runtime runtime;
    ElementSet* set = MakeSet();
    set->SetUp<Row, int>(Values(1000));
    std::vector<Row*> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back(set->GetElementAt<Row>(i));
    const std::vector<int> values = Values(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Row* row : rows) row->gameObject()->SetActive(false);
        for (size_t i = 0; i < values.size(); ++i) {
            rows[i]->gameObject()->SetActive(true);
            rows[i]->SetUp(values[i]);
        }
    }
    if (!Bound(*set, static_cast<int>(values.size()))) state.SkipWithError("the floor did not bind");
}
BENCHMARK(BM_ElementSetFloor)->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

struct ScrolledList {
    InfiniteElementSet* list = nullptr;
    RectTransform* content = nullptr;
    explicit ScrolledList(int values) {
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* scroll = GameObject::Create<RectTransform>("Scroll", &canvas->transform());
        Rt(scroll).SetSizeDelta({300, 500});
        auto* scrollRect = scroll->AddComponent<ScrollRect>();
        GameObject* contentObject = GameObject::Create<RectTransform>("Content", &scroll->transform());
        content = &Rt(contentObject);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        scrollRect->SetContent(content);
        list = scroll->AddComponent<InfiniteElementSet>();
        list->spacing = 10;
        list->scrollRect.Reset(scrollRect);
        GameObject* row = GameObject::Create<RectTransform>("Row", &scroll->transform());
        Rt(row).SetSizeDelta({0, 90});
        list->element.Reset(row->AddComponent<Row>());
        list->SetUp<Row, int>(Values(values));
        list->UpdateElements<Row, int>();
    }
};

void BM_InfiniteListScroll(benchmark::State& state) {
    Register();
    Runtime runtime;
    const int n = static_cast<int>(state.range(0));
    ScrolledList s(n);
    const int last = n - s.list->VisibleElementCount();
    int row = 0;
    int direction = 1;
    int64_t steps = 0;
    bool ok = true;
    for (auto _ : state) {
        if (row + direction > last + 1 || row + direction < 0) direction = -direction;
        row += direction;
        s.content->SetAnchoredPosition({0, 100.0f * static_cast<float>(row) + 50.0f});
        s.list->UpdateElements<Row, int>();
        ++steps;
    }
    // At y = 100 * row + 50 the pivot is row (at most n - v), and the first ring row shows it.
    const int expected = row > last ? last : row;
    ok = s.list->CurrentPivot() == expected && dynamic_cast<Row*>(s.list->RingElement(0))->shown == expected &&
         s.list->ElementsCount() == s.list->VisibleElementCount();
    if (!ok) state.SkipWithError("the ring is not where the scroll put it");
    state.counters["ring"] = s.list->VisibleElementCount();
    state.counters["frames"] = static_cast<double>(steps);
}
BENCHMARK(BM_InfiniteListScroll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_InfiniteListFloor(benchmark::State& state) {
    Register();
    Runtime runtime;
    ScrolledList s(100);
    auto* row = dynamic_cast<Row*>(s.list->RingElement(0));
    RectTransform* rect = row->LayoutRect();
    int value = 0;
    for (auto _ : state) {
        row->SetUp(++value);
        const Vector2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition({p.x, value % 2 ? p.y - 600 : p.y + 600});
    }
    if (row->shown != value) state.SkipWithError("the floor did not bind");
}
BENCHMARK(BM_InfiniteListFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
