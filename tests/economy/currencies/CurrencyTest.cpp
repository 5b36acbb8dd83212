/*
 * Exercises currency balances as game code sees them and as the save stores them. Tests register
 * currencies with a start amount and a cap, preload them, and then change the balance through the
 * funds source interface. The persistence tests write the storage to the preference store, decode
 * that text back to JSON, or rebuild assets and storage to imitate a restart. Currencies have to
 * be added before Preload, and a balance reaches the stored save only through WriteSaveToDisk.
 */
#include <gtest/gtest.h>

#include "economy/funds/FundsSource.h"
#include "economy/inventory/InventoryItemState.h"
#include "tests/assets/save/SaveTestSupport.h"
#include "tests/economy/EconomyTestSupport.h"

using namespace economytest;
using qorvane::core::IFundsSource;
using qorvane::core::shareddata::inventory::InventoryItemState;
using vantor::core::PromiseState;

namespace {

constexpr const char* kStateName = "Qorvane.Core.SharedData.Inventory.InventoryItemState";

// Reads a promise that has already settled, where Done runs the callback before returning. A
// pending promise also yields false, so false alone does not prove a refusal.
bool ResultOf(const vantor::core::IPromisePtr<bool>& promise) {
    bool value = false;
    promise->Done([&](bool v) { value = v; });
    return value;
}

struct Currencies : EconomyFixture {
    // The save as the preference store holds it.
    nlohmann::ordered_json StoredSave() {
        std::string text = platform::prefs::Prefs::GetString("default_save", "");
        // The stored text is unwrapped from the outside in: Base64, then gzip, then UTF-16LE to
        // UTF-8, and only then parsed as JSON.
        return nlohmann::ordered_json::parse(savetest::Utf16LeToUtf8(savetest::Gunzip(savetest::Base64DecodeStrict(text))));
    }
    // The "item" of the stored entry filed under `link`.
    nlohmann::ordered_json StoredItem(const std::string& link) {
        // The parsed save is kept in a named variable because the loop walks a reference into it;
        // looping over a temporary's items would leave that reference dangling.
        const nlohmann::ordered_json save = StoredSave();
        for (const auto& entry : save["items"])
            if (entry["link"] == link) return entry["item"];
        // No matching entry gives a JSON null, which callers can tell from a record with
        // is_object.
        return nullptr;
    }
    // A restart: new asset objects and a storage that reads the preference store again.
    void Restart() {
        // The held links and the cache go before the asset system, so nothing from the old session
        // is found again. The storage is reopened before Preload, so the currencies load against
        // the stored save.
        links.clear();
        vantor::core::AssetCache::Dispose();
        assets.reset();
        OpenStorage();
        Preload();
    }
};

TEST_F(Currencies, AddClampsToTheCap) {
    // A cap of 0 or below means no cap: 4 + 3 gives 7 with a max of 0 or -1, but 5 with a max of
    // 5. A balance counts as maxed out once it reaches or passes a positive cap, so 3 + 1 = 4
    // under a cap of 5 does not.
    struct Case {
        const char* max;
        const char* start;
        const char* add;
        const char* expected;
        bool maxedOut;
    } cases[] = {
        {"5", "4", "3", "5", true},   {"5", "4", "1", "5", true},  {"5", "3", "1", "4", false},
        {"0", "4", "3", "7", false},  {"-1", "4", "3", "7", false},
        // A balance above the cap (a lowered cap) is not lowered by a gain.
        {"5", "8", "1", "8", true},
        // Negative amounts lower the balance, below 0 too.
        {"0", "4", "-6", "-2", false}, {"5", "4", "-1", "3", false},
    };
    int i = 0;
    for (const Case& c : cases) AddCurrency("Funds/C" + std::to_string(i++), c.start, c.max);
    Preload();
    // The counter starts over so that each case finds the address it was registered under,
    // Funds/C0 for the first one. Both loops must walk the cases in the same order.
    i = 0;
    for (const Case& c : cases) {
        auto source = Source("Funds/C" + std::to_string(i++));
        ASSERT_NE(source, nullptr);
        source->Add(BigNumber(c.add));
        EXPECT_EQ(Balance(source), c.expected) << c.max << " " << c.start << " " << c.add;
        EXPECT_EQ(source->IsMaxedOut(), c.maxedOut) << c.max << " " << c.start << " " << c.add;
        EXPECT_EQ(source->MaxAmount(), BigNumber(c.max));
    }
}

TEST_F(Currencies, TakeAndWithdrawRefuseWhatIsNotHeld) {
    AddCurrency("Funds/Coins", "10");
    Preload();
    auto coins = Source("Funds/Coins");
    // A take is all or nothing: asking for 11 out of 10 leaves all 10 in place.
    EXPECT_FALSE(coins->Take(BigNumber(11)));
    EXPECT_EQ(Balance(coins), "10");
    // A negative amount would credit the player: refused.
    EXPECT_FALSE(coins->Take(BigNumber(-5)));
    EXPECT_EQ(Balance(coins), "10");

    // A refused withdrawal resolves with false rather than being rejected or left pending. The
    // state is asserted first because ResultOf would also give false for a pending promise.
    auto refused = coins->Withdraw(BigNumber(11));
    ASSERT_EQ(refused->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(ResultOf(refused));
    auto negative = coins->Withdraw(BigNumber(-1));
    EXPECT_FALSE(ResultOf(negative));
    EXPECT_EQ(Balance(coins), "10");

    auto paid = coins->Withdraw(BigNumber(3));
    ASSERT_EQ(paid->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(ResultOf(paid));
    EXPECT_EQ(Balance(coins), "7");
    // Taking exactly what is left is allowed: 10 - 3 = 7, and taking 7 leaves 0.
    EXPECT_TRUE(coins->Take(BigNumber(7)));
    EXPECT_EQ(Balance(coins), "0");
}

TEST_F(Currencies, EveryChangeNotifiesWithOldAndNew) {
    AddCurrency("Funds/Coins", "10", "12");
    Preload();
    auto coins = Source("Funds/Coins");
    std::vector<std::string> seen;
    coins->Amount().AddOnValueChanged([&](BigNumber v) { seen.push_back("new " + v.ToDecimalString()); });
    coins->Amount().AddOnValueChangedDelta(
        [&](BigNumber o, BigNumber n) { seen.push_back(o.ToDecimalString() + "->" + n.ToDecimalString()); });
    coins->Add(BigNumber(5));  // capped at 12
    coins->Add(BigNumber(1));  // already at the cap: still notified
    EXPECT_FALSE(coins->Take(BigNumber(20)));  // refused: no notification
    EXPECT_TRUE(coins->Take(BigNumber(2)));
    // Three accepted changes give six entries, with the plain listener called before the delta one
    // each time. 10 + 5 is capped to 12, 12 + 1 stays at 12, and 12 - 2 gives 10.
    EXPECT_EQ(seen, (std::vector<std::string>{"new 12", "10->12", "new 12", "12->12", "new 10", "12->10"}));
}

TEST_F(Currencies, BalanceIsSavedUnderItsLinkAndReadBack) {
    AddCurrency("Funds/Coins", "10");
    AddCurrency("Funds/Keys", "1", "3");
    Preload();
    auto coins = Source("Funds/Coins");
    auto keys = Source("Funds/Keys");
    EXPECT_EQ(Balance(coins), "10");  // no record: the initial amount
    EXPECT_EQ(Balance(keys), "1");
    // Far beyond 64 bits, exact.
    coins->Add(BigNumber("123456789012345678901234567890"));
    keys->Add(BigNumber(1));
    storage->WriteSaveToDisk();

    auto item = StoredItem("Funds/Coins");
    ASSERT_TRUE(item.is_object()) << StoredSave().dump();
    EXPECT_EQ(item["$type"], std::string(kStateName) + ", Qorvane.MobileTools");
    // The initial 10 plus the added amount ends in 7900. The amount is stored as a decimal string,
    // so no digit is lost to a JSON number.
    EXPECT_EQ(item["amount"]["stringValue"], "123456789012345678901234567900");
    EXPECT_EQ(StoredItem("Funds/Keys")["amount"]["stringValue"], "2");

    // After a restart the saved amount wins over the initial amount; changes after the write are
    // not in the file.
    coins->Add(BigNumber(1));
    Restart();
    auto again = Source("Funds/Coins");
    // The old currency is still held by coins, so its address cannot have been reused, and a
    // different pointer proves that a new object was loaded.
    ASSERT_NE(again.get(), coins.get());
    EXPECT_EQ(Balance(again), "123456789012345678901234567900");
    EXPECT_EQ(Balance(Source("Funds/Keys")), "2");
    auto record = storage->Load<InventoryItemState>(*links.front());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->amount.ToDecimalString(), "123456789012345678901234567900");
}

TEST_F(Currencies, ANegativeSavedBalanceIsLoggedAndPlayGoesOnFromZero) {
    struct Case {
        const char* saved;
        const char* balance;
        bool warned;
    };
    const Case cases[] = {
        {"-7", "0", true},
        {"-123456789012345678901234567890", "0", true},
        {"0", "0", false},
        {"5", "5", false},
    };
    // The initial amount is 10 so that a balance of 0 can only come from the saved record; a
    // record that was ignored would show 10.
    AddCurrency("Funds/Coins", "10");
    for (const Case& c : cases) {
        // The record as a damaged or edited save holds it, written with no currency loaded.
        links.clear();
        vantor::core::AssetCache::Dispose();
        assets.reset();
        OpenStorage();
        auto bad = std::make_shared<InventoryItemState>();
        bad->amount = BigNumber(c.saved);
        storage->Save<InventoryItemState>(bad, *vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Coins"));
        storage->WriteSaveToDisk();
        // Cleared after the bad record is written, so only messages from the restart count and a
        // warning from an earlier case cannot satisfy this one.
        log->Clear();

        Restart();
        EXPECT_EQ(Balance(Source("Funds/Coins")), c.balance) << c.saved;
        const std::string warning = std::string("The saved ") + kStateName + " of Funds/Coins has amount = " + c.saved +
                                    ", which is out of range; play goes on from 0";
        EXPECT_EQ(log->Contains(platform::LogLevel::Warning, warning), c.warned) << c.saved;
        // The sound value is what the next write keeps.
        storage->WriteSaveToDisk();
        EXPECT_EQ(StoredItem("Funds/Coins")["amount"]["stringValue"], c.balance) << c.saved;
    }
}

TEST_F(Currencies, OneRecordPerAssetUnderTheFirstLink) {
    AddCurrency("Funds/Coins", "10");
    Preload();
    auto first = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Coins");
    auto coins = first->Value();
    coins->Add(BigNumber(5));
    // A second link to the same asset finds the same balance and files nothing of its own.
    auto second = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Coins");
    EXPECT_EQ(second->Value().get(), coins.get());
    EXPECT_EQ(Balance(second->Value()), "15");
    storage->WriteSaveToDisk();
    int records = 0;
    const nlohmann::ordered_json save = StoredSave();
    // Counts by record type rather than by link, so a duplicate filed under any other link would
    // be found too.
    for (const auto& entry : save["items"])
        if (entry["item"]["$type"] == std::string(kStateName) + ", Qorvane.MobileTools") ++records;
    EXPECT_EQ(records, 1);
}

TEST_F(Currencies, ResetStateDetachesOldListeners) {
    AddCurrency("Funds/Coins", "10");
    Preload();
    auto coins = Source("Funds/Coins");
    int heard = 0;
    coins->Amount().AddOnValueChanged([&](BigNumber) { ++heard; });
    // ResetState is called on the concrete item, so the interface pointer is cast down first.
    auto* item = dynamic_cast<qorvane::core::shareddata::inventory::InventoryItem*>(coins.get());
    ASSERT_NE(item, nullptr);
    item->ResetState();
    EXPECT_EQ(Balance(coins), "0");
    coins->Add(BigNumber(2));
    // Zero covers both steps: neither the drop from 10 to 0 in the reset nor the later gain of 2
    // reaches the listener added before it.
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Balance(coins), "2");
}

}  // namespace
