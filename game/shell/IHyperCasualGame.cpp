/*
 * Declares IModule as the game contract's base in its type record; its methods are not listed.
 */
#include "game/shell/IHyperCasualGame.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IHyperCasualGame::Describe(platform::json::RecordBuilder<IHyperCasualGame>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
