/*
 * Works out the combined effect of the groups on an object and above it by walking from the object
 * towards the root. Each query walks anew, so nothing here has to be invalidated when a group
 * changes. Interactivity is also pushed: changes that can affect it make the Selectables in the
 * subtree refresh their state.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

void CanvasGroup::SetAlpha(float value) { alpha_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

void CanvasGroup::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    NotifySelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    ignoreParentGroups_ = value;
    NotifySelectables();
}

void CanvasGroup::OnEnable() { NotifySelectables(); }
void CanvasGroup::OnDisable() { NotifySelectables(); }

void CanvasGroup::NotifySelectables() {
    // A group that has no object yet has no subtree to tell.
    if (!gameObject()) return;
    for (Selectable* s : gameObject()->GetComponentsInChildren<Selectable>(true)) s->RefreshState();
}

namespace {
// Visits enabled groups, nearest object first, until fn returns false. A group with
// ignoreParentGroups ends the walk only after its object's whole component list, so two groups
// with alpha 0.5 on that object still give 0.25.
template <typename Fn>
void WalkGroups(const GameObject& object, Fn&& fn) {
    for (const GameObject* go = &object; go; go = go->parentObject()) {
        bool stop = false;
        for (auto& c : go->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->destroyed()) continue;
            if (!fn(*g)) return;
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    WalkGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool result = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        if (!g.interactable()) result = false;
        // Returning false ends the walk, since no group further up could turn the result back to
        // true.
        return result;
    });
    return result;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool result = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts()) result = false;
        return result;
    });
    return result;
}

void CanvasGroup::Describe(json::RecordBuilder<CanvasGroup>& record) {
    // Reading writes alpha_ directly, so SetAlpha is run on it afterwards: a saved 1.5 becomes 1.
    record.Base<Component>()
        .Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_)
        .AfterRead([](CanvasGroup& g) { g.SetAlpha(g.alpha_); });
}

}  // namespace platform::ui
