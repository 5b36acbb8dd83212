/*
 * Models an offer in two halves, its fixed description and the progress made on it, and declares
 * the calls that act on them. Reading the list, the time left and the status answers directly,
 * while accepting, fetching, deleting and claiming return promises.
 */
#pragma once
// Offers of an offer wall that the web service runs itself: the records and the module interface.
// The game has no implementation; the progress window's offer page and its rows stay inert until a
// module behind ICustomOfferWall is supplied.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/helpers/Duration.h"
#include "kernel/modules/IModule.h"
#include "kernel/modules/ModuleConfig.h"
#include "kernel/promises/IPromise.h"
#include "meta/wallet/Wallet.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::shareddata::offerwall {

struct Offer {
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.OfferWall.Offer";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static void Describe(platform::json::RecordBuilder<Offer>& record);

    std::string title;
    std::string id;
    std::string titleId;
    // 0 or less: no time limit.
    int32_t hoursLimit = 0;
    // Glimmets.
    int32_t reward = 0;
    std::string iconUrl;
    std::string storeUrl;
    std::string desc;
};

// Joins an offer's description to its progress. Both halves carry id and titleId as plain fields,
// so code that builds one by hand has to fill them in both.
struct OfferData {
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.OfferWall.OfferData";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static void Describe(platform::json::RecordBuilder<OfferData>& record);

    // A default record is neither completed, claimed nor deleted, and has a start of 0.
    struct Data {
        static constexpr std::string_view kTypeName = "Qorvane.SharedData.OfferWall.OfferData+Data";
        static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
        static void Describe(platform::json::RecordBuilder<Data>& record);

        std::string id;
        std::string titleId;
        bool completed = false;
        bool claimed = false;
        int64_t startTimestamp = 0;
        bool deleted = false;
    };

    Offer config;
    Data data;
};

// The numbers are written out so that reordering the names does not change them. The status is not
// a field of OfferData; it is asked for through GetStatus.
enum class OfferStatus : int32_t {
    Available = 0,
    InProgress = 1,
    Expired = 2,
    RewardAvailable = 3,
    Completed = 4,
    Deleted = 5
};

// Nothing reads it; kept for the offers an editor lists.
class OfferWallConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.OfferWall.OfferWallConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static void Describe(platform::json::RecordBuilder<OfferWallConfig>& record);

    std::vector<Offer> offers;
};

class ICustomOfferWall : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.OfferWall.ICustomOfferWall";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";

    // Returned by value, so the caller holds a snapshot that later calls do not update.
    virtual std::vector<OfferData> GetOffers() = 0;
    virtual vantor::core::IPromisePtr<OfferData> AcceptOffer(const Offer& offer) = 0;
    virtual vantor::core::IPromisePtr<> FetchOffersData() = 0;
    // This call and GetStatus take the whole OfferData, progress included, whereas accepting,
    // deleting and claiming take only the Offer, which is the config half of an entry.
    virtual vantor::core::Duration GetTimeLeft(const OfferData& offer) = 0;
    virtual OfferStatus GetStatus(const OfferData& offer) = 0;
    virtual vantor::core::IPromisePtr<> DeleteOffer(const Offer& offer) = 0;
    // Hands back the wallet together with the offer, so one answer can update both the balance and
    // the row.
    virtual vantor::core::IPromisePtr<std::pair<wallet::Wallet, OfferData>> ClaimOfferReward(const Offer& offer) = 0;
};

}  // namespace qorvane::shareddata::offerwall
