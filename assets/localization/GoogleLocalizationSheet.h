#pragma once
// A localization sheet published on the web: downloaded through the network manager, the last
// download kept in a cache file of the data folder, and the rows stored with the asset as the
// last fallback.
//
// Cache file: <data folder>/<asset name>_sheet.<tsv|csv>, the last downloaded body as UTF-8.
// Stored rows: the cache file's lines when it exists, else `downloadedSheet`.
// Loading: with `downloadSheetOnLoad` the rows come from the download (or, when it fails, times
// out or answers nothing, from the stored rows); otherwise the stored rows come at once and the
// download's rows reach `onLazeLoad` when it ends. Without an address nothing is downloaded.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/localization/LocalizationSheet.h"
#include "assets/localization/SheetExtension.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class GoogleLocalizationSheet : public LocalizationSheet {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.GoogleLocalizationSheet";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<GoogleLocalizationSheet>& record);

    int32_t downloadTimeout = 3;
    bool downloadSheetOnLoad = false;
    std::string publishedGoogleSheetUrl;
    SheetExtension sheetExtension = SheetExtension::TSV;
    std::vector<std::string> downloadedSheet;

    char Separator() const override { return SeparatorOf(sheetExtension); }
    IPromisePtr<Rows> LoadSheet(INetworkManager* net, LazyLoad onLazeLoad) override;

    // The cache file's path (the data folder is created when missing). Throws platform::IoException
    // when there is no data folder.
    std::filesystem::path CacheFilePath() const;
    // The stored rows (see above).
    Rows GetCachedSheet() const;

private:
    IPromisePtr<Rows> Download(INetworkManager* net);
    void WriteCache(const std::string& body) const;
};

}  // namespace vantor::core
