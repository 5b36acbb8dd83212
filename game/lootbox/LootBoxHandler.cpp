/*
 * Counts the calls to Handle in a saved state and offers a loot box when the count matches a
 * configured level. The offer runs through two windows: the loot box window says whether the box
 * was opened, and only then does the reward window show. The returned promise resolves when this
 * is over, and also when there was no box or a window failed, so that a caller can simply wait for
 * it.
 */
#include "game/lootbox/LootBoxHandler.h"

#include "assets/save/ISaveStorage.h"
#include "game/lootbox/LootBoxWindow.h"
#include "game/lootbox/RewardWindow.h"
#include "game/shell/ShellLookups.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Log.h"
#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::hypercasual::behaviours {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

void LootBoxHandler::OnAppInitialized() {
    // Handle calls this as well, so the state exists whichever comes first, and a second call does
    // not register it twice.
    if (state) return;
    if (vantor::core::ISaveStorage* storage = ShellLookups::Storage()) {
        // The storage may ask for the state after this handler is gone. The getter checks the weak
        // flag before it touches `this`, and returns null once the flag has expired.
        std::weak_ptr<bool> weak = alive;
        storage->RegisterState<LootBoxState>(
            state, [this, weak] { return weak.expired() ? std::shared_ptr<LootBoxState>() : state; });
        if (!state) state = std::make_shared<LootBoxState>();
    } else {
        state = std::make_shared<LootBoxState>();
    }
}

IPromisePtr<> LootBoxHandler::Handle() {
    OnAppInitialized();
    // The count goes up before the search and whether or not a box is found: a saved 4 becomes 5
    // and matches the box of level 5. Of two boxes with the same level, the first is used.
    ++state->counter;
    const LootBox* box = nullptr;
    for (const LootBox& candidate : lootBoxes)
        if (candidate.level == state->counter) {
            box = &candidate;
            break;
        }
    if (!box) return Promise<>::Resolved();

    vantor::core::IWindowsManager* windows = vantor::core::IWindowsManager::OrAppWindows(windowsManager);
    if (!windows) {
        platform::Log::Error("Cannot offer the loot box: no windows manager");
        return Promise<>::Resolved();
    }
    auto result = Promise<>::Create();
    // The callbacks run later, so they carry their own copy and not the pointer into lootBoxes.
    auto reward = box->reward;
    windows->Show<ui::LootBoxWindow, bool>()
        ->Done([windows, result, reward](bool opened) {
            if (!opened) {
                result->Resolve();
                return;
            }
            windows->Show<ui::RewardWindow>(reward)
                ->Done([result](ui::RewardWindow* window) {
                    if (!window) {
                        result->Resolve();
                        return;
                    }
                    // Showing the reward is not the end; the result waits until that window is
                    // hidden.
                    window->HidePromise()->Always([result] { result->Resolve(); });
                })
                .Catch([result](const std::exception_ptr& e) {
                    platform::Log::Exception(e);
                    result->Resolve();
                });
        })
        .Catch([result](const std::exception_ptr& e) {
            platform::Log::Exception(e);
            result->Resolve();
        });
    return result;
}

void LootBoxHandler::LootBox::Describe(platform::json::RecordBuilder<LootBox>& record) {
    record.Field("reward", &LootBox::reward).Field("level", &LootBox::level);
}

void LootBoxHandler::LootBoxState::Describe(platform::json::RecordBuilder<LootBoxState>& record) {
    record.Field("counter", &LootBoxState::counter);
}

void LootBoxHandler::Describe(platform::json::RecordBuilder<LootBoxHandler>& record) {
    // The counter is absent here because it is saved through the storage as LootBoxState, apart
    // from the configured boxes.
    record.Base<platform::Component>().Field("lootBoxes", &LootBoxHandler::lootBoxes);
}

}  // namespace qorvane::hypercasual::behaviours
