/*
 * Turns pointer positions, button states and scrolling into handler calls on objects.
 * ProcessPointer is the centre: it updates the pointer's stored data, raycasts, then handles
 * press, release, hover, drag and scroll in that order. Update feeds it the mouse, and
 * PointerDown, PointerMove, PointerUp and Scroll feed it directly. State is kept per pointer id
 * between calls, because presses, releases and movement are found by comparing with the call
 * before. Of several enabled systems, only the one enabled last acts in Update.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

namespace {
// The enabled systems in the order they were enabled; the last is current. As a function-local
// static the list exists from its first use, whatever order other statics are set up in.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

// Collects the hits in one canvas, parents before children and siblings in order; RaycastAll then
// reverses them. depth is a running count of the objects searched, not the nesting level, so it
// grows along the whole walk.
struct Walker {
    Vector2 canvasPoint;
    int sortingOrder = 0;
    int depth = 0;
    std::vector<RaycastResult>* hits = nullptr;
    Vector2 screen;

    // blocked: a CanvasGroup above stops raycasts. inside: the point is inside every clip so far.
    void Walk(GameObject& go, const RectGeometry& parentGeometry, bool isRoot, bool blocked, bool inside) {
        auto* rect = RectTransform::AsRect(&go.transform());
        if (!rect || !rect->HasGraphicsInSubtree()) return;  // nothing below can be hit
        RectGeometry g = isRoot ? rect->geometry() : rect->ChildGeometry(parentGeometry);
        const LayoutComponents& own = rect->layoutComponents();  // cached per component list: no casts here
        // Two passes make the result independent of component order: first a group may lift the
        // blocking inherited from above, then any group on this object may block again.
        for (CanvasGroup* group : own.groups)
            if (group->enabled() && group->ignoreParentGroups()) blocked = false;
        for (CanvasGroup* group : own.groups)
            if (group->enabled() && !group->blocksRaycasts()) blocked = true;
        Vector2 local = g.ToLocal(canvasPoint);
        bool contains = g.rect.Contains(local);
        if (rect->clipsChildren() && !contains) return;  // nothing below can be hit here
        if (inside && !blocked && contains) {
            for (Graphic* graphic : own.graphics) {
                if (!graphic->enabled() || graphic->destroyed() || !graphic->raycastTarget()) continue;
                if (!graphic->IsRaycastLocationValid(local)) continue;
                RaycastResult r;
                r.gameObject = &go;
                r.isUI = true;
                r.sortingOrder = sortingOrder;
                r.depth = depth;
                r.screenPosition = screen;
                r.worldPosition = Vector3(canvasPoint.x, canvasPoint.y, 0);
                hits->push_back(r);
                // One hit per object is enough, however many of its graphics the point touches.
                break;
            }
        }
        ++depth;
        const int n = go.childCount();
        // Children are searched even when the point misses this rectangle, since without clipping
        // they may reach outside it.
        for (int i = 0; i < n; ++i) {
            GameObject* child = go.GetChildObject(i);
            if (child && child->activeInHierarchy()) Walk(*child, g, false, blocked, inside);
        }
    }
};
}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Systems();
    return list.empty() ? nullptr : list.back();
}

void EventSystem::InstallOverUiQuery() {
    // The query looks up the current system when it is called instead of capturing one, so it
    // stays right as systems come and go. With no system left it is removed.
    if (EventSystem::current())
        InputSystem::Main().SetPointerOverUiQuery([](Vector2 point) {
            EventSystem* es = EventSystem::current();
            return es && es->IsPointerOverUI(point);
        });
    else
        InputSystem::Main().SetPointerOverUiQuery(nullptr);
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    // Removing first avoids a duplicate entry and moves a system that is enabled again to the end,
    // which makes it current.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    InstallOverUiQuery();
}

void EventSystem::OnDisable() {
    auto& list = Systems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    InstallOverUiQuery();
}

void EventSystem::Update() {
    if (!driveFromInput || current() != this) return;
    InputSystem& input = InputSystem::Main();
    input.EnsureAttached();
    Runtime* runtime = Runtime::Current();
    // Skipped when the mouse was already fed in this frame. A second feed would replace, say, a
    // simulated press with the real button state and so release it at once.
    if (!runtime || mouseFedFrame_ != runtime->time().frameCount())
        ProcessPointer({-1, input.mousePosition(), input.GetMouseButton(0), input.mouseScrollDelta(), true});
    if (!selected_) return;
    if (input.GetKeyDown(KeyCode::Backspace)) SendKey(Key::Backspace);
    if (input.GetKeyDown(KeyCode::Delete)) SendKey(Key::Delete);
    if (input.GetKeyDown(KeyCode::Return)) SendKey(Key::Return);
    if (input.GetKeyDown(KeyCode::Escape)) SendKey(Key::Escape);
}

void EventSystem::AddRaycaster(IRaycaster* raycaster) {
    if (raycaster && std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end())
        raycasters_.push_back(raycaster);
}

void EventSystem::RemoveRaycaster(IRaycaster* raycaster) {
    raycasters_.erase(std::remove(raycasters_.begin(), raycasters_.end(), raycaster), raycasters_.end());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    // Rectangles must be up to date before points are tested against them.
    LayoutRebuilder::RebuildIfDirty();
    std::vector<RaycastResult> results;
    auto canvases = Canvas::RootCanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        // A canvas without a raycaster is still searched; only a disabled one takes it out.
        if (auto* gr = canvas->raycaster(); gr && !gr->enabled()) continue;
        float s = canvas->scaleFactor();
        // Written this way round so that NaN is refused too; the division below needs a positive
        // scale.
        if (!(s > 0)) continue;
        std::vector<RaycastResult> hits;
        Walker w;
        w.canvasPoint = screenPosition / s;
        w.sortingOrder = canvas->sortingOrder();
        w.hits = &hits;
        w.screen = screenPosition;
        w.Walk(*canvas->gameObject(), RectGeometry{}, true, false, true);
        // Canvases are taken from the top down and each one's hits are reversed, so the front of
        // the results is the topmost. Hits collected as panel, button are stored as button, panel.
        results.insert(results.end(), hits.rbegin(), hits.rend());
    }
    for (IRaycaster* r : raycasters_) {
        // These raycasters run after the canvases, on the list that already holds the UI hits. One
        // that throws is logged and the rest still run.
        try {
            r->Raycast(screenPosition, results);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    return results;
}

bool EventSystem::IsPointerOverUI(Vector2 screenPosition) const {
    for (const RaycastResult& r : RaycastAll(screenPosition))
        if (r.isUI) return true;
    return false;
}

// Answers from the raycast stored by the pointer's last ProcessPointer call, without casting
// again. An unknown pointer, or one over something that is not UI, gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    const RaycastResult& r = it->second.data.pointerCurrentRaycast;
    return r.isValid() && r.isUI;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.Get();
    if (old == go) return;
    // Set before the handlers run, so OnDeselect already sees the new selection. If it selects
    // something else in turn, the check below keeps go from getting a stale OnSelect.
    selected_ = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go && selected_.Get() == go)
        ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// Only clears: a press outside the selected object's select handler drops the selection, while a
// press within it keeps it. Nothing new is selected here.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentGo) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentGo);
    if (handler != selected_.Get()) SetSelectedGameObject(nullptr);
}

// Moves the hover from the old object to newEnter, sending exits from the deepest up to the common
// ancestor, then enters. With Panel holding List > Item and Button, going from Item to Button
// exits Item and List, enters Button and leaves hovered as Button, Panel, plus whatever is above
// Panel.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.Get();
    auto& hv = data.hovered;
    hv.erase(std::remove_if(hv.begin(), hv.end(), [](const Ref<GameObject>& r) { return !r; }), hv.end());
    // The object entered last is gone: what is still hovered below it stands in for it.
    if (!oldEnter && !hv.empty()) oldEnter = hv.front().Get();
    if (!newEnter || !oldEnter) {
        // Iterates over a copy, because handlers receive data and could change its list during the
        // loop.
        auto hovered = data.hovered;  // deepest first
        for (const Ref<GameObject>& r : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(r.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        data.hovered.clear();
        data.pointerEnter = nullptr;
        if (!newEnter) return;
    }
    if (oldEnter == newEnter) {
        data.pointerEnter = newEnter;
        return;
    }
    // The nearest common ancestor stays hovered.
    GameObject* common = nullptr;
    // Objects in separate trees share no ancestor; common then stays null and both loops below run
    // up to the roots.
    if (oldEnter)
        for (GameObject* a = oldEnter; a && !common; a = a->parentObject())
            for (GameObject* b = newEnter; b; b = b->parentObject())
                if (a == b) {
                    common = a;
                    break;
                }
    if (oldEnter) {
        for (GameObject* g = oldEnter; g && g != common; g = g->parentObject()) {
            ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
            // Also drops entries whose objects a handler has just destroyed.
            hv.erase(std::remove_if(hv.begin(), hv.end(), [&](const Ref<GameObject>& r) { return r.Get() == g || !r; }),
                     hv.end());
        }
    }
    data.pointerEnter = newEnter;
    // The hovered list runs from the deepest object up.
    size_t at = 0;
    for (GameObject* g = newEnter; g && g != common; g = g->parentObject()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        // New entries go in front of the ancestors that stayed hovered. The min keeps the position
        // valid if a handler shortened the list.
        hv.insert(hv.begin() + std::ptrdiff_t(std::min(at++, hv.size())), Ref<GameObject>(g));
    }
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* currentGo) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(currentGo);
    // A finger arrives without having hovered, so enter is sent here to come before the
    // pointer-down event.
    if (data.pointerEnter.Get() != currentGo) HandlePointerExitAndEnter(data, currentGo);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        currentGo, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a pointer-down handler the click handler counts as pressed, so that ProcessRelease
    // can match it and send the click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentGo);
    data.clickCount = 1;
    data.pointerPress = pressed;
    // The object actually hit, even when a parent handled the press.
    data.rawPointerPress = currentGo;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(currentGo);
    data.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Sends up, then click, then end of drag. The click needs the release to lead to the same click
// handler as the press, not to the same object: pressing a button's label and releasing on its
// icon still clicks.
void EventSystem::ProcessRelease(PointerEventData& data, GameObject* currentGo) {
    GameObject* press = data.pointerPress.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentGo);
    if (press && press == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // OnEndDrag goes out only if the drag really began; a press that stayed under the threshold
    // ends silently.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        float threshold = float(pixelDragThreshold);
        // The distance counts from the press position, not from the last move, and is compared
        // squared. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100 and starts the
        // drag.
        bool start = !data.useDragThreshold ||
                     (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold;
        if (!start) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // When another object takes the drag, such as a scroll view around a pressed button, the
    // pressed one gets its up event now and no click later. An object that drags itself keeps its
    // press and can still be clicked.
    if (data.pointerPress.Get() != drag) {
        if (GameObject* press = data.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // A pointer held still sends no OnDrag.
    if (data.delta.SqrMagnitude() > 0)
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessPointer(const PointerInput& input) {
    // Fed inside a frame (from a frame hook or a component), the mouse is not fed again by Update.
    if (input.pointerId == -1) {
        Runtime* runtime = Runtime::Current();
        mouseFedFrame_ = runtime && runtime->time().inFrame() ? runtime->time().frameCount() : -1;
    }
    PointerState& state = pointers_[input.pointerId];
    PointerEventData& data = state.data;
    data.pointerId = input.pointerId;
    // The first position seen gives no movement, instead of a jump from the origin.
    data.delta = state.hasPosition ? input.position - data.position : Vector2{};
    data.position = input.position;
    data.scrollDelta = input.scrollDelta;
    data.used = false;
    state.hasPosition = true;

    auto hits = RaycastAll(input.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* currentGo = data.pointerCurrentRaycast.gameObject.Get();

    // Press and release are changes against the stored state, which is updated before any handler
    // runs. Repeating the same state sends neither.
    bool pressedNow = input.pressed && !state.pressed;
    bool releasedNow = !input.pressed && state.pressed;
    state.pressed = input.pressed;

    if (pressedNow) ProcessPress(data, currentGo);
    if (releasedNow) ProcessRelease(data, currentGo);
    if (currentGo && !data.pointerCurrentRaycast.gameObject) {
        // A handler destroyed what the pointer is over: look again.
        hits = RaycastAll(input.position);
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        currentGo = data.pointerCurrentRaycast.gameObject.Get();
    }

    if (!input.hovers && !input.pressed) {
        // A lifted finger hovers nothing and is forgotten.
        HandlePointerExitAndEnter(data, nullptr);
        // data and state refer into this entry, so nothing may use them after the erase.
        pointers_.erase(input.pointerId);
        return;
    } else {
        HandlePointerExitAndEnter(data, currentGo);
    }

    // Runs after the hover update, and also in the call that pressed, where a drag that ignores
    // the threshold can begin at once.
    if (input.pressed) ProcessDrag(data);

    if (input.scrollDelta.SqrMagnitude() > 0)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(currentGo, [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::RemovePointer(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerEventData& data = it->second.data;
    // Released over nothing: the pressed object gets its up event and a running drag its end, but
    // no click follows.
    if (it->second.pressed) ProcessRelease(data, nullptr);
    HandlePointerExitAndEnter(data, nullptr);
    // Erased by id rather than through the iterator, because the handlers above may have changed
    // the map.
    pointers_.erase(pointerId);
}

void EventSystem::PointerDown(Vector2 position, int pointerId) {
    // Negative ids hover like the mouse and are kept after release; others act as fingers and are
    // forgotten once lifted.
    ProcessPointer({pointerId, position, true, {}, pointerId < 0});
}
void EventSystem::PointerMove(Vector2 position, bool pressed, int pointerId) {
    ProcessPointer({pointerId, position, pressed, {}, pointerId < 0});
}
void EventSystem::PointerUp(Vector2 position, int pointerId) {
    ProcessPointer({pointerId, position, false, {}, pointerId < 0});
}
void EventSystem::Click(Vector2 position, int pointerId) {
    PointerDown(position, pointerId);
    PointerUp(position, pointerId);
}
void EventSystem::Scroll(Vector2 position, Vector2 delta, int pointerId) {
    // Carries over the button state, or scrolling in the middle of a drag would count as a
    // release.
    bool pressed = false;
    if (auto it = pointers_.find(pointerId); it != pointers_.end()) pressed = it->second.pressed;
    ProcessPointer({pointerId, position, pressed, delta, true});
}

void EventSystem::SendTextInput(std::string_view text) {
    GameObject* go = selected_.Get();
    if (!go) return;
    // Only an active field on the selected object itself receives the text; its parents are not
    // asked.
    if (auto* field = go->GetComponent<InputField>(); field && field->isActiveAndEnabled())
        CallGuarded([&] { field->ProcessTextInput(text); });
}

void EventSystem::SendKey(Key key) {
    GameObject* go = selected_.Get();
    if (!go) return;
    auto* field = go->GetComponent<InputField>();
    if (!field || !field->isActiveAndEnabled()) return;
    CallGuarded([&] {
        switch (key) {
            case Key::Backspace: field->ProcessEditKey(InputField::EditKey::Backspace); break;
            case Key::Delete: field->ProcessEditKey(InputField::EditKey::Delete); break;
            case Key::Return: field->ProcessEditKey(InputField::EditKey::Return); break;
            case Key::Escape: field->ProcessEditKey(InputField::EditKey::Escape); break;
        }
    });
}

void EventSystem::Describe(json::RecordBuilder<EventSystem>& record) {
    // Only these settings are saved; pointer states and the selection are not.
    record.Base<Component>()
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("driveFromInput", &EventSystem::driveFromInput);
}

}  // namespace platform::ui
