// The cloud copy of a save record over the embedded server: the fresh-install rule, the typed
// download's refusals and a second install that restores the first one's copy.
#include <gtest/gtest.h>

#include "Outcome.h"
#include "platform/json/RecordDescription.h"
#include "services/backend/cloudsave/ICloudSave.h"

namespace {

using namespace backendtest;
namespace calls = platform::sdk::backend::calls;

// The defaults are part of the expected results: the upload checked below,
// {"coins":10,"level":1,"savedAt":0}, is the 10 coins set by Fresh() plus the defaults of the
// other two fields.
class CloudRecord : public vantor::core::ICloudSave {
public:
    static constexpr std::string_view kTypeName = "Tests.Cloud.CloudRecord";
    static constexpr std::string_view kModuleName = "Tests.Cloud";
    static void Describe(platform::json::RecordBuilder<CloudRecord>& record) {
        // These keys are the ones that the literal JSON texts in the cases use, so renaming one
        // here means changing those texts too.
        record.Field("coins", &CloudRecord::coins)
            .Field("level", &CloudRecord::level)
            .Field("savedAt", &CloudRecord::savedAt);
    }
    std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override {
        return {{"#coins", std::to_string(coins)}, {"#level", std::to_string(level)}};
    }
    int64_t SaveTimestamp() const override { return savedAt; }

    int32_t coins = 0;
    int32_t level = 1;
    int64_t savedAt = 0;
};

// A described record that does not derive from ICloudSave. It can be named in a typed download,
// which must then refuse it because of its type.
struct PlainRecord {
    static constexpr std::string_view kTypeName = "Tests.Cloud.PlainRecord";
    static constexpr std::string_view kModuleName = "Tests.Cloud";
    static void Describe(platform::json::RecordBuilder<PlainRecord>& record) { record.Field("x", &PlainRecord::x); }
    int x = 0;
};

// Each test in this file calls this first, so the same two types are described repeatedly when the
// tests share one process.
void RegisterRecords() {
    platform::json::DescribeRecord<CloudRecord>(platform::reflect::TypeRegistry::Default());
    platform::json::DescribeRecord<PlainRecord>(platform::reflect::TypeRegistry::Default());
}

// The factory handed to GetSaveData. Its 10 coins differ from the member default of 0 and from the
// 500 of the seeded copies, so the coins alone tell which source a record came from.
std::shared_ptr<CloudRecord> Fresh() {
    auto record = std::make_shared<CloudRecord>();
    record->coins = 10;
    return record;
}

// The player's "save_data" entry as the server keeps it (Value, Permission), read through a new session.
std::optional<platform::sdk::backend::UserDataRecord> CloudEntry(platform::sdk::backend::EmbeddedBackendServer& server,
                                                                 const std::string& customId) {
    namespace sdk = platform::sdk::backend;
    auto answer = server.Handle(ServerLogin(server, customId), calls::kGetUserData, sdk::Json::object());
    auto data = answer.data.get<sdk::GetUserDataResult>();
    auto found = data.Data.find("save_data");
    // No entry at all gives nullopt, while an entry holding an empty text comes back as a record
    // with an empty Value. The cases below need that difference.
    if (found == data.Data.end()) return std::nullopt;
    return found->second;
}

// Stores the text as given, with no parsing here, so empty and malformed copies can be planted.
// The customId has to be the one the client logs in with later, or the entry lands on another
// account.
void SeedCloud(platform::sdk::backend::EmbeddedBackendServer& server, const std::string& customId,
               const std::string& text) {
    namespace sdk = platform::sdk::backend;
    sdk::UpdateUserDataRequest update;
    update.Data["save_data"] = text;
    server.Handle(ServerLogin(server, customId), calls::kUpdateUserData, sdk::Json(update));
}

// expectCloud and expectUpload are not both true in any row. Both are false when the cloud could
// not be asked or its copy could not be read: the player gets the default record, and the cloud is
// left alone so that a default does not overwrite real progress.
TEST(CloudSave, FreshInstallTakesTheCloudCopyAndUploadsOnlyWhenTheCloudHasNone) {
    RegisterRecords();
    struct Case {
        const char* name;
        const char* cloudText;  // nullptr: no entry
        bool offline;
        bool failDownload;
        bool expectCloud;
        bool expectUpload;
    };
    // An empty entry counts as no copy and is replaced by an upload, whereas the text null counts
    // as a copy that cannot be used and stays in place.
    const Case cases[] = {
        {"cloud copy", R"({"coins":500,"level":7,"savedAt":99})", false, false, true, false},
        {"no entry", nullptr, false, false, false, true},
        {"empty entry", "", false, false, false, true},
        {"offline", nullptr, true, false, false, false},
        {"download error", R"({"coins":500})", false, true, false, false},
        {"unreadable copy", R"({"coins":"lots"})", false, false, false, false},
        {"copy of none", "null", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackendFixture f;
        if (c.cloudText) SeedCloud(f.Server(), "DEV-1", c.cloudText);
        // Taken after the seeding, so that the seeding's own update is not mistaken for an upload
        // by the client.
        const size_t uploadsBefore = f.Count(calls::kUpdateUserData);
        // Set before the start, so the offline case also runs without a completed login.
        f.Client().SetOffline(c.offline);
        f.StartAuth();
        f.Frames(3);
        // Added only after the login frames: the login succeeds and just the download of the save
        // fails.
        if (c.failDownload) f.Client().AddFault(calls::kGetUserData, {.failCode = 1123});
        auto out = Watch(f.auth->GetSaveData<CloudRecord>(Fresh));
        f.Frames(4);
        ASSERT_TRUE(out->Resolved());
        const auto& record = *out->value;
        EXPECT_EQ(record->coins, c.expectCloud ? 500 : 10);
        // The local save always holds the local (default) record, never the cloud copy.
        ASSERT_TRUE(f.storage->Exists<CloudRecord>());
        EXPECT_EQ(f.storage->Load<CloudRecord>()->coins, 10);
        EXPECT_EQ(f.Count(calls::kUpdateUserData) - uploadsBefore, c.expectUpload ? 1u : 0u);
        f.Client().SetOffline(false);
        auto entry = CloudEntry(f.Server(), "DEV-1");
        if (c.expectUpload) {
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->Value, R"({"coins":10,"level":1,"savedAt":0})");
            EXPECT_EQ(entry->Permission, "Private");
        } else if (c.cloudText) {
            ASSERT_TRUE(entry);
            // The stored text must equal the seeded one exactly, both where the copy was taken and
            // where the download or the parsing failed.
            EXPECT_EQ(entry->Value, c.cloudText);
        } else {
            EXPECT_FALSE(entry);
        }
    }
}

TEST(CloudSave, AnExistingLocalRecordWinsWithoutAskingTheCloud) {
    RegisterRecords();
    BackendFixture f;
    SeedCloud(f.Server(), "DEV-1", R"({"coins":500})");
    auto mine = std::make_shared<CloudRecord>();
    mine->coins = 3;
    // Saved before the login starts, so the local record is already there when GetSaveData chooses
    // its source. Its 3 coins differ from the cloud's 500 and the factory's 10.
    f.storage->Save<CloudRecord>(mine);
    f.StartAuth();
    f.Frames(3);
    // Counted after the start-up frames, so only a read caused by GetSaveData itself could change
    // the number.
    const size_t reads = f.Count(calls::kGetUserData);
    auto out = Watch(f.auth->GetSaveData<CloudRecord>(Fresh));
    f.Frames(3);
    ASSERT_TRUE(out->Resolved());
    EXPECT_EQ((*out->value)->coins, 3);
    EXPECT_EQ(f.Count(calls::kGetUserData), reads);
}

TEST(CloudSave, TypedDownloadAndUploadRefusals) {
    RegisterRecords();
    BackendFixture f;
    // Being offline leaves the manager without a login, which the first three refusals need.
    f.Client().SetOffline(true);
    f.StartAuth();
    f.Frames(3);
    ASSERT_FALSE(f.auth->LoggedIn());
    const size_t sent = f.Server().Journal().size();

    auto plain = Watch(f.auth->DownloadSaveData(vantor::core::CloudSaveType::Of<PlainRecord>()));
    // Checked without running a frame, so this refusal is immediate. The type is tested before the
    // login: nobody is logged in here either, yet the error names the interface.
    EXPECT_EQ(plain->error, "PLAYFAB: Save file of type PlainRecord should implement IPlayfabCloudSave interface!");
    auto noProfile = Watch(f.auth->DownloadSaveData<CloudRecord>());
    f.Frames(1);
    EXPECT_EQ(noProfile->error, "PLAYFAB: Not logged in");
    auto upload = Watch(f.auth->UploadSaveData(CloudRecord{}));
    EXPECT_EQ(upload->error, "PLAYFAB: Not logged in");
    // None of the three refusals reached the server.
    EXPECT_EQ(f.Server().Journal().size(), sent);

    f.Client().SetOffline(false);
    f.auth->LoginWithDeviceId();
    f.Frames(3);
    ASSERT_TRUE(f.auth->LoggedIn());
    // From here on the player is logged in, and a missing entry, an empty text and the text null
    // each reject with their own message.
    auto missing = Watch(f.auth->DownloadSaveData<CloudRecord>());
    f.Frames(3);
    EXPECT_EQ(missing->error, "Cannot get data with key save_data");
    // The typed download is stricter than GetSaveData, which treats an empty entry as a fresh
    // install and uploads to it.
    SeedCloud(f.Server(), "DEV-1", "");
    auto empty = Watch(f.auth->DownloadSaveData<CloudRecord>());
    f.Frames(3);
    EXPECT_EQ(empty->error, "PLAYFAB: parse Playfab save data");
    SeedCloud(f.Server(), "DEV-1", "null");
    auto none = Watch(f.auth->DownloadSaveData<CloudRecord>());
    f.Frames(3);
    EXPECT_EQ(none->error, "PLAYFAB: Cannot parse Playfab save data: null");
    {
        ScopedLogCapture log;
        // One above 2147483647, the largest int32_t, which is the type of level. The value has to
        // be refused, not wrapped to a negative level.
        SeedCloud(f.Server(), "DEV-1", R"({"level":2147483648})");
        auto tooBig = Watch(f.auth->DownloadSaveData<CloudRecord>());
        f.Frames(3);
        EXPECT_TRUE(tooBig->Rejected());
        EXPECT_TRUE(log.Has(R"(PLAYFAB: Cannot parse Playfab save data: {"level":2147483648} )"));
    }
}

// A second install of the same phone logs into the same account (the advertising id survives a
// reinstall) and restores what the first install uploaded.
TEST(CloudSave, ASecondInstallRestoresTheFirstInstallsCopy) {
    RegisterRecords();
    BackendFixture first;
    // The pair is the advertising id and an error text, empty here. Both installs report the same
    // id, and that is what leads them to one account although the device ids differ.
    first.identity->advertising = {"ad-7f3a", ""};
    first.StartAuth();
    first.Frames(3);
    ASSERT_TRUE(first.auth->LoggedIn());
    CloudRecord progress;
    progress.coins = 1234;
    progress.level = 9;
    progress.savedAt = 1'700'000'000;
    auto uploaded = Watch(first.auth->UploadSaveData(progress));
    first.Frames(3);
    ASSERT_TRUE(uploaded->Resolved());

    // The second install: its own client on the same server, its own local save, a new device id.
    ModulesApp secondApp;
    // Sharing the timer lets first.Frames() drive both installs.
    secondApp.timer = first.timer;
    secondApp.clock = first.clock;
    auto secondStorage = std::make_shared<vantor::core::SaveStorageManager>();
    secondStorage->Init();
    // A separate save id keeps the second storage apart from the first. The check below matters
    // because an existing local record would win and the cloud would not be asked.
    secondStorage->SetSaveId("second_install");
    secondApp.storage = secondStorage;
    ASSERT_FALSE(secondStorage->Exists<CloudRecord>());
    platform::sdk::backend::EmbeddedBackendClient secondClient(
        first.Server(), [&](double, std::function<void()> a) { first.timer->WaitForMainThread()->Done([a] { a(); }); });
    auto identity = std::make_shared<ScriptedIdentity>();
    identity->deviceId = "DEV-2";
    identity->advertising = {"ad-7f3a", ""};
    auto secondAuth =
        std::make_shared<qorvane::playfab::PlayfabAuthManager>(std::make_shared<HeldConfigLink>(first.authConfig));
    // The client and the app are passed as plain pointers, so both have to outlive the manager.
    // The client and identity are set before SetUp and Init.
    secondAuth->SetClient(&secondClient);
    secondAuth->SetDeviceIdentity(identity);
    secondAuth->SetUp(&secondApp);
    secondAuth->Init();
    first.Frames(3);
    ASSERT_TRUE(secondAuth->LoggedIn());
    EXPECT_EQ(secondAuth->Profile()->Id(), first.auth->Profile()->Id());

    auto restored = Watch(secondAuth->GetSaveData<CloudRecord>(Fresh));
    first.Frames(4);
    ASSERT_TRUE(restored->Resolved());
    // The factory would have given 10 coins and level 1, so these values can only come from the
    // first install's upload.
    EXPECT_EQ((*restored->value)->coins, 1234);
    EXPECT_EQ((*restored->value)->level, 9);
    EXPECT_EQ((*restored->value)->SaveTimestamp(), 1'700'000'000);
    // Lets go of the manager while its client, its app and the first fixture still exist.
    secondAuth.reset();
}

}  // namespace
