#pragma once
// Linked data assets of the economy that own one saved record use the kernel's controller, with
// the save storage found as links find it: the links' storage provider first, else the App's.
#include "assets/links/LinkServices.h"
#include "assets/links/LinkedDataAsset.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/app/App.h"
#include "kernel/app/ScriptableController.h"

namespace vantor::core {

// The storage links use, else the running App's; null without either.
inline ISaveStorage* CurrentSaveStorage() {
    if (ISaveStorage* storage = LinkServices::Storage()) return storage;
    if (App* app = App::Core()) return app->Storage<ISaveStorage>();
    return nullptr;
}

template <>
struct ControllerStorage<ISaveStorage> {
    static ISaveStorage* Find() { return CurrentSaveStorage(); }
};

}  // namespace vantor::core
