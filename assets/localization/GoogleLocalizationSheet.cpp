/*
 * Supplies the rows of a localization sheet from three sources: the published sheet, the cache
 * file of the last download, and the rows saved with the asset. LoadSheet chooses whether the
 * caller waits for the network or gets stored rows at once. Failed or empty downloads fall back to
 * the stored rows, so callers get an answer rather than a rejection.
 */
#include "assets/localization/GoogleLocalizationSheet.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "assets/localization/SheetText.h"
#include "assets/net/INetworkManager.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/codec/Utf.h"
#include "platform/device/DataFolder.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

// The asset's name is part of the file name, so two sheets with the same name and extension would
// share one cache file.
std::filesystem::path GoogleLocalizationSheet::CacheFilePath() const {
    return platform::device::DataFolder::Path() /
           (name() + "_sheet." + std::string(LowerCaseName(sheetExtension)));
}

LocalizationSheet::Rows GoogleLocalizationSheet::GetCachedSheet() const {
    try {
        const auto path = CacheFilePath();
        std::error_code error;
        // The error_code form reports a failed check as false instead of throwing, so a missing
        // file simply leads to the saved rows.
        if (std::filesystem::is_regular_file(path, error)) {
            std::ifstream in(path, std::ios::binary);
            if (in) {
                std::ostringstream text;
                text << in.rdbuf();
                return SheetText::SplitLines(platform::codec::StripUtf8Bom(text.str()));
            }
        }
    } catch (const std::exception&) {
        // No data folder: the rows stored with the asset.
    }
    return downloadedSheet;
}

// Stores the body as received; a byte order mark is stripped on reading, in GetCachedSheet.
void GoogleLocalizationSheet::WriteCache(const std::string& body) const {
    try {
        const auto path = CacheFilePath();
        // Replaced as a whole, so a failed write keeps the last good copy.
        platform::AtomicWriteOptions options;
        options.mode = 0666;
        std::string error;
        if (!platform::WriteFileAtomically(path, body, &error, options))
            throw platform::IoException("cannot replace " + path.string() + ": " + error);
    } catch (const std::exception& e) {
        // The exception thrown above ends here too: a failed write is logged and the download
        // still delivers its rows.
        platform::Log::Error(std::string("Cannot write localization file: ") + e.what());
    }
}

IPromisePtr<LocalizationSheet::Rows> GoogleLocalizationSheet::Download(INetworkManager* net) {
    auto result = Promise<Rows>::Create();
    // Keeps the asset alive until the request settles; the asset must therefore be owned by a
    // shared_ptr.
    auto self = std::static_pointer_cast<GoogleLocalizationSheet>(shared_from_this());
    net->Get(publishedGoogleSheetUrl, downloadTimeout)
        ->Done([self, result](const std::string& body) {
            // An empty body is treated like a failed request and returns before WriteCache, so it
            // cannot overwrite a good copy.
            if (body.empty()) {
                result->Resolve(self->GetCachedSheet());
                return;
            }
            self->WriteCache(body);
            result->Resolve(SheetText::SplitLines(platform::codec::StripUtf8Bom(body)));
        })
        .Catch([self, result](const std::exception_ptr&) { result->Resolve(self->GetCachedSheet()); });
    return result;
}

IPromisePtr<LocalizationSheet::Rows> GoogleLocalizationSheet::LoadSheet(INetworkManager* net, LazyLoad onLazeLoad) {
    // Nothing to fetch: the stored rows, in either mode.
    if (!net || publishedGoogleSheetUrl.empty()) return Promise<Rows>::Resolved(GetCachedSheet());
    // Started before the mode is checked, so the cache file is refreshed even when the caller is
    // given stored rows.
    auto download = Download(net);
    if (downloadSheetOnLoad) return download;
    auto stored = Promise<Rows>::Resolved(GetCachedSheet());
    // Download also resolves with stored rows after a failure, so this callback does not prove
    // that the rows are new.
    if (onLazeLoad) download->Done([onLazeLoad](const Rows& rows) { onLazeLoad(rows); });
    return stored;
}

// Since downloadedSheet is saved as well, a first run without network or cache file can still have
// rows.
void GoogleLocalizationSheet::Describe(platform::json::RecordBuilder<GoogleLocalizationSheet>& record) {
    record.Base<LocalizationSheet>()
        .Field("downloadTimeout", &GoogleLocalizationSheet::downloadTimeout)
        .Field("downloadSheetOnLoad", &GoogleLocalizationSheet::downloadSheetOnLoad)
        .Field("publishedGoogleSheetUrl", &GoogleLocalizationSheet::publishedGoogleSheetUrl)
        .Field("sheetExtension", &GoogleLocalizationSheet::sheetExtension)
        .Field("downloadedSheet", &GoogleLocalizationSheet::downloadedSheet);
}

}  // namespace vantor::core
