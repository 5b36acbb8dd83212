#pragma once
// What links reach of the running App: the save storage that holds the objects of generated links
// (App.Storage). The App sets the provider when it starts and clears it when it unloads; without
// one a generated link has no value.
#include <functional>

namespace vantor::core {

class ISaveStorage;

class LinkServices {
public:
    using StorageProvider = std::function<ISaveStorage*()>;
    static void SetStorageProvider(StorageProvider provider);
    // The storage, or null.
    static ISaveStorage* Storage();
};

}  // namespace vantor::core
