/*
 * Ties a view to the pool that made it and undoes that tie when the view dies. One of two links is
 * set by Init, and ReturnToPool and ForgetPool both try the IPool link before the IViewPool one.
 * Dispose and OnDestroy meet in ForgetPool, so either way of dying reaches the pool.
 */
#include "ui/pools/View.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void View::Init(IPool& p) {
    pool = PoolRef(p);
    viewPool = nullptr;
    parentRef.Reset(transform().parent());
    OnInit();
}

void View::Init(IViewPool& p) {
    // A pool that offers both contracts is reached as an IPool (it can forget a dead view).
    if (auto* both = dynamic_cast<IPool*>(&p)) {
        // Picks the IPool overload, which also runs OnInit, so the return below keeps OnInit from
        // running twice.
        Init(*both);
        return;
    }
    pool = PoolRef();
    viewPool = &p;
    parentRef.Reset(transform().parent());
    OnInit();
}

void View::SetActive(bool value) {
    isActive = value;
    if (gameObject()) gameObject()->SetActive(value);
}

void View::TakeFromPool() { SetActive(true); }

void View::ReturnToPool() {
    platform::Transform* home = parentRef.Get();
    // Skips the reparenting when the object is already at home.
    if (transform().parent() != home) transform().SetParent(home);
    if (IPool* p = pool.Get())
        p->Return(static_cast<IPooled*>(this));
    else if (viewPool)
        viewPool->Return(static_cast<IView*>(this));
    SetActive(false);
}

void View::OnEnable() { isActive = true; }

void View::OnDisable() { isActive = false; }

void View::ForgetPool() {
    if (IPool* p = pool.Get())
        p->Dispose(static_cast<IPooled*>(this));
    else if (viewPool)
        std::exchange(viewPool, nullptr)->Forget(static_cast<IView*>(this));
}

void View::DetachFromPool() { viewPool = nullptr; }

void View::OnDestroy() { ForgetPool(); }

void View::Dispose() {
    platform::GameObject* root = gameObject();
    // Makes a repeated Dispose harmless: an object that is gone or already due to be destroyed is
    // left alone.
    if (!platform::Object::IsAlive(root) || root->destroyPending()) return;
    isActive = false;
    ForgetPool();
    OnBeforeDestroy();
    platform::Object::Destroy(root);
}

void View::Describe(platform::json::RecordBuilder<View>& record) {
    record.Base<platform::Component>().NoFactory().Field("poolCapacity", &View::poolCapacity);
}

}  // namespace vantor::core
