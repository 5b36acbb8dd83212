#pragma once
// A source of localization rows: a key column, then one column per language (see SheetText for
// the text form). Sheets are data assets; the localization module loads them one after another.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/promises/Promise.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class INetworkManager;

class LocalizationSheet : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.LocalizationSheet";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<LocalizationSheet>& record);
    using Rows = std::vector<std::string>;
    using LazyLoad = std::function<void(const Rows&)>;

    virtual char Separator() const { return '\t'; }
    // The sheet's rows. `onLazeLoad` receives rows that arrive after the promise resolved (a
    // download finishing later). `net` may be null: no download is made then.
    virtual IPromisePtr<Rows> LoadSheet(INetworkManager* net, LazyLoad onLazeLoad) = 0;
};

}  // namespace vantor::core
