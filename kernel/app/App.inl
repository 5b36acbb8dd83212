#pragma once
// Template members of App (included from App.h).
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace vantor::core {

template <typename TImp>
std::shared_ptr<TImp> App::NewBehaviourObject() {
    if (!platform::World::Current()) return nullptr;
    const platform::reflect::TypeInfo* type = Registry().Find<TImp>();
    auto component = std::make_shared<TImp>();
    auto* object = platform::GameObject::Create(type ? type->Name() : ShortTypeName(typeid(TImp)));
    object->AddComponent(component);
    object->world().scenes().DontDestroyOnLoad(object);
    return component;
}

}  // namespace vantor::core
