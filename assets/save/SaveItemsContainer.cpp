#include "assets/save/SaveItemsContainer.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void RegisterSaveFormat(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<SaveItemsContainer>() && registry.IsRegistered<LinkedItem>()) return;
    platform::json::RegisterRecord<LinkedItem>(registry)
        .Field("link", &LinkedItem::link)
        .Field("item", &LinkedItem::item);
    platform::json::RegisterRecord<SaveItemsContainer>(registry)
        .Field("version", &SaveItemsContainer::version)
        .Field("timestamp", &SaveItemsContainer::timestamp)
        .Field("id", &SaveItemsContainer::id)
        .Field("items", &SaveItemsContainer::items);
}

}  // namespace vantor::core
