#pragma once
// The per-level skin progress as the level shell and its windows see it: a bar filled by one step
// per completed level; when it is full the next skin of one collection may be taken (or declined),
// and the queue moves on.
//
// Progress is single precision on purpose: ten steps of 0.1f reach 1.0 or more (1.00000012), so a
// skin is due every ten levels.
#include <memory>
#include <string_view>
#include <utility>

#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "meta/skins/SkinLinkFwd.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class IProgressiveSkinUnlocker : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IProgressiveSkinUnlocker";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IProgressiveSkinUnlocker>& record);

    // Adds one step to the progress (no upper bound). Called once per completed level.
    virtual void IncrementProgress() = 0;
    // (now, before the last step), each clamped to [0, 1]: the bar's value and where it came from.
    virtual std::pair<float, float> GetProgress() = 0;
    // The next skin of the queue, or the last one once every skin is unlocked.
    virtual shareddata::skins::SkinLinkPtr CurrentSkin() = 0;
    // Pays through the collection's supplier and obtains CurrentSkin; false when every skin is
    // unlocked or the payment failed. Changes neither the progress nor the queue position.
    virtual vantor::core::IPromisePtr<bool> GetSkin() = 0;
    virtual bool AllSkinsUnlocked() = 0;
    // The progress is 1 or more.
    virtual bool NewSkinAvailable() = 0;
    // Only with a full bar: makes CurrentSkin visible, empties the bar and moves the queue on.
    virtual void MarkNewSkinAsSeen() = 0;
};

}  // namespace qorvane::core
