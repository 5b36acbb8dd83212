/*
 * Implements server functions on JSON records for a wallet, quest and achievement claims, instant
 * lotteries, a daily raffle, a slot machine and ad reports. `Install` wraps the handlers in
 * `Guarded` and registers them under the names of `Names()`. A handler reads its arguments with
 * the typed readers, loads the player's state and the title's config through the
 * `FunctionContext`, changes local copies and writes them back with `SetState`. Payments go
 * through `Credit`, so a wallet put into an answer has to be read after it. The raffle handlers
 * share one order: read the rules, roll the title's raffle forward, then settle the player against
 * it.
 */
#include "platform/sdk/backend/ReferenceCloudFunctions.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <set>

namespace platform::sdk::backend {

namespace {

// A refusal: the function answers {"code":400,"error":message} and changes nothing.
struct Refusal {
    std::string message;
};

// Returning this is not the same as throwing `Refusal`: a returned refusal is an ordinary answer,
// so state the handler has already set stays set, while a thrown one is turned into `FunctionUndo`
// by `Guarded`. `RegisterDailyLottery` relies on the returned form.
Json Refused(const std::string& message) { return Json{{"code", 400}, {"error", message}}; }

// A claim that the item's state does not allow (not completed, on cooldown, already claimed): the
// request itself is well formed, so it answers {"code":409,"error":message} and changes nothing.
Json Conflict(const std::string& message) { return Json{{"code", 409}, {"error", message}}; }

// Integer member of an object: `fallback` when absent or null; a refusal for another type or a
// value outside int64.
int64_t IntOf(const Json& object, const char* key, int64_t fallback = 0) {
    if (!object.is_object()) throw Refusal{"arguments must be a JSON object"};
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    // This test has to come first: `is_number_integer` also accepts unsigned values, and one above
    // INT64_MAX would turn negative in the conversion below. A fractional type such as 3.0 is not
    // an integer here and is refused.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        throw Refusal{std::string(key) + " is out of range"};
    if (!it->is_number_integer()) throw Refusal{std::string(key) + " must be an integer"};
    return it->get<int64_t>();
}

// `find` on a JSON value that is not an object yields `end()`, so unlike `IntOf` this gives the
// fallback for a non-object instead of refusing it. `TextOf` and `ArrayOf` behave the same way.
bool BoolOf(const Json& object, const char* key, bool fallback = false) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw Refusal{std::string(key) + " must be true or false"};
    return it->get<bool>();
}

std::string TextOf(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return "";
    if (!it->is_string()) throw Refusal{std::string(key) + " must be a text"};
    return it->get<std::string>();
}

// The result refers into `object`, or to the shared empty array when the member is absent or null,
// so `object` must outlive it. Callers that need to change the array take a copy.
const Json& ArrayOf(const Json& object, const char* key) {
    static const Json empty = Json::array();
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return empty;
    if (!it->is_array()) throw Refusal{std::string(key) + " must be an array"};
    return *it;
}

// Arguments sent as a JSON string whose text is the record.
Json ParseTextArgument(const Json& args) {
    // An argument that is already an object is taken as it is, so both forms of sending work.
    if (args.is_object()) return args;
    if (!args.is_string()) throw Refusal{"the argument must be the JSON text of an object"};
    // With exceptions switched off, broken text comes back as a discarded value, which the next
    // line turns into a refusal with its own message.
    Json parsed = Json::parse(args.get<std::string>(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) throw Refusal{"the argument text is not a JSON object"};
    return parsed;
}

// A call without arguments counts as one with an empty object, so its members then take their
// fallbacks.
Json ObjectArgument(const Json& args) {
    if (args.is_null()) return Json::object();
    if (!args.is_object()) throw Refusal{"arguments must be a JSON object"};
    return args;
}

// A config of the title data, parsed ({} when the title has none).
Json TitleConfig(FunctionContext& context, const char* key) {
    auto text = context.TitleData(key);
    if (!text) return Json::object();
    // A config that exists but cannot be parsed raises `FunctionThrow` instead of `Refusal`, so it
    // is not reported as a bad argument. A missing config is no error: the readers then find empty
    // lists and fallbacks.
    Json parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw FunctionThrow("InvalidTitleData", std::string("title data ") + key + " is not a JSON object");
    return parsed;
}

// ---- the wallet ----

Json StoredWallet(FunctionContext& context) {
    // A player without a stored wallet gets zeros here, but nothing is saved until `Credit` writes
    // the wallet for the first time.
    Json wallet = context.State("wallet");
    if (!wallet.is_object()) wallet = Json{{"glimmetCredits", 0}, {"creditsWithdrawn", 0}};
    return wallet;
}

// Reads the stored wallet afresh, so a handler must call this after its `Credit` for the answer to
// show the new balance.
Json WalletAnswer(FunctionContext& context) {
    Json wallet = StoredWallet(context);
    return Json{{"glimmetCredits", wallet.value("glimmetCredits", int64_t{0})},
                {"creditsWithdrawn", wallet.value("creditsWithdrawn", int64_t{0})},
                {"country", context.Country()}};
}

int64_t Balance(FunctionContext& context) { return StoredWallet(context).value("glimmetCredits", int64_t{0}); }

// Adds to the balance without checking it. The amount may be negative, as for a spend or a lost
// bet, so the caller must first make sure that the balance covers it.
void Credit(FunctionContext& context, int64_t amount) {
    Json wallet = StoredWallet(context);
    wallet["glimmetCredits"] = wallet.value("glimmetCredits", int64_t{0}) + amount;
    context.SetState("wallet", wallet);
}

// A draw weighted by each entry's `chance`; -1 when no entry has a positive chance.
long WeightedDraw(FunctionContext& context, const Json& entries) {
    int64_t total = 0;
    // Negative chances count as zero here and again in the loop below. The two must agree, or
    // `pick` could run past the last entry.
    for (const auto& entry : entries) total += std::max<int64_t>(0, IntOf(entry, "chance"));
    if (total <= 0) return -1;
    // Chances 10, 0 and 30 give a total of 40 and a pick from 0 to 39. A pick of 9 falls below
    // zero at index 0; a pick of 10 becomes 0, stays 0 at the entry without a chance, and falls
    // below zero at index 2.
    int64_t pick = static_cast<int64_t>(context.Random()() % static_cast<uint64_t>(total));
    for (size_t i = 0; i < entries.size(); ++i) {
        pick -= std::max<int64_t>(0, IntOf(entries[i], "chance"));
        if (pick < 0) return static_cast<long>(i);
    }
    return -1;
}

// ---- progress ----

Json StoredProgress(FunctionContext& context) {
    Json progress = context.State("progress");
    if (!progress.is_object()) {
        progress = Json{{"achievements", Json::array()},
                        {"quests", Json::array()},
                        {"totalProgress", 0},
                        {"md5", ""},
                        {"bundle", ""},
                        {"version", 0}};
    }
    return progress;
}

// The pointer leads into `list` and is valid only while that list is alive and unchanged, so
// lookups must be finished before `PutById` touches the same list. With duplicate ids the first
// one wins.
const Json* FindById(const Json& list, const std::string& id) {
    for (const auto& item : list) {
        if (item.is_object() && item.value("id", "") == id) return &item;
    }
    return nullptr;
}

// Replaces the whole stored record rather than merging members, so `item` must be complete. The
// position in the list is kept for a known id; a new id goes to the end.
void PutById(Json& list, const Json& item) {
    std::string id = item.value("id", "");
    for (auto& existing : list) {
        if (existing.is_object() && existing.value("id", "") == id) {
            existing = item;
            return;
        }
    }
    list.push_back(item);
}

// Checks the sent record against both the title's config and the stored copy, and pays the reward
// named by the config. The updated record replaces the stored one and goes back to the caller, who
// needs its new counter for the next claim.
Json ClaimQuestReward(FunctionContext& context, const Json& args) {
    Json request = ObjectArgument(args);
    if (!request.contains("data") || !request["data"].is_object()) throw Refusal{"data must be a quest record"};
    Json quest = request["data"];
    std::string id = TextOf(quest, "id");
    Json config = TitleConfig(context, "ProgressTrackerConfig");
    const Json* questConfig = FindById(ArrayOf(config, "quests"), id);
    if (!questConfig) return Refused("unknown quest");
    Json progress = StoredProgress(context);
    // If the stored progress has no such list, this creates a null member, which `FindById` walks
    // as empty and `push_back` turns into an array.
    Json& quests = progress["quests"];
    const Json* stored = FindById(quests, id);
    bool repeatable = BoolOf(*questConfig, "repeatable");
    if (stored) {
        if (BoolOf(*stored, "rewardClaimed") && !repeatable) return Conflict("already claimed");
        // Stops a repeated claim of a repeatable quest. A claim sent with a count of 2 is stored
        // with 3, so sending the same record again compares 2 with 3 and is turned away.
        if (IntOf(quest, "completedTimesAmount") < IntOf(*stored, "completedTimesAmount"))
            return Conflict("already claimed");
        int64_t unlock = IntOf(*stored, "unlockTimestamp");
        // The unlock second itself still counts as cooldown, and 0 means there is none. The stored
        // timestamp is tested as well as the sent one below, so a record that leaves its timestamp
        // out does not skip the wait.
        if (unlock != 0 && context.Now() <= unlock) return Conflict("on cooldown");
    }
    if (BoolOf(quest, "rewardClaimed") && !repeatable) return Conflict("already claimed");
    int64_t unlock = IntOf(quest, "unlockTimestamp");
    if (unlock != 0 && context.Now() <= unlock) return Conflict("on cooldown");
    if (IntOf(quest, "progress") < IntOf(*questConfig, "targetAmount")) return Conflict("not completed");

    // Payment comes after all the checks, because the conflicts above are plain returns that would
    // not take a credit back.
    Credit(context, IntOf(*questConfig, "reward"));
    if (repeatable) {
        int64_t cooldownHours = IntOf(*questConfig, "cooldownHours");
        quest["progress"] = 0;
        quest["completedTimesAmount"] = IntOf(quest, "completedTimesAmount") + 1;
        quest["rewardClaimed"] = false;
        // The cooldown is configured in hours and stored as an absolute time in seconds: 8 hours
        // put the unlock 28800 seconds after now.
        quest["unlockTimestamp"] = cooldownHours > 0 ? context.Now() + cooldownHours * 3600 : 0;
    } else {
        quest["rewardClaimed"] = true;
        quest["completedTimesAmount"] = IntOf(quest, "completedTimesAmount") + 1;
    }
    PutById(quests, quest);
    context.SetState("progress", progress);
    return Json{{"code", 200}, {"quest", quest}, {"wallet", WalletAnswer(context)}};
}

// Pays the current step of an achievement together with earlier steps that were reached but left
// unclaimed, then moves `currentStep` on by one. The sent record is edited in a local copy and
// becomes the stored one only when something is paid.
Json ClaimAchievementReward(FunctionContext& context, const Json& args) {
    Json request = ObjectArgument(args);
    if (!request.contains("data") || !request["data"].is_object()) throw Refusal{"data must be an achievement record"};
    Json achievement = request["data"];
    std::string id = TextOf(achievement, "id");
    Json config = TitleConfig(context, "ProgressTrackerConfig");
    const Json* achievementConfig = FindById(ArrayOf(config, "achievements"), id);
    if (!achievementConfig) return Refused("unknown achievement");
    const Json& stepConfigs = ArrayOf(*achievementConfig, "steps");
    if (!achievement.contains("steps") || !achievement["steps"].is_array()) achievement["steps"] = Json::array();
    Json& steps = achievement["steps"];
    int64_t current = IntOf(achievement, "currentStep");
    Json progress = StoredProgress(context);
    Json& achievements = progress["achievements"];

    // Steps that an overshoot moved past while they were still unclaimed are credited with this
    // claim (once: a step the stored copy holds as claimed is not paid again).
    int64_t behind = 0;
    const Json* storedCopy = FindById(achievements, id);
    // Earlier steps are looked at only where both the record and the config have them. With
    // `currentStep` 3, two steps in the record and five in the config, indexes 0 and 1 are
    // checked. A negative `currentStep` makes the loop run zero times.
    const int64_t reachable =
        std::min<int64_t>({current, static_cast<int64_t>(steps.size()), static_cast<int64_t>(stepConfigs.size())});
    for (int64_t i = 0; i < reachable; ++i) {
        Json& passed = steps[static_cast<size_t>(i)];
        if (BoolOf(passed, "rewardClaimed")) continue;
        if (IntOf(passed, "progress") < IntOf(stepConfigs[static_cast<size_t>(i)], "targetAmount")) continue;
        // The sent record may be older than the stored one and still show a paid step as
        // unclaimed, so the stored flag has the last word.
        if (storedCopy) {
            const Json& storedSteps = ArrayOf(*storedCopy, "steps");
            if (i < static_cast<int64_t>(storedSteps.size()) &&
                BoolOf(storedSteps[static_cast<size_t>(i)], "rewardClaimed"))
                continue;
        }
        // Only summed up here; the money moves later in a single `Credit`, either in `paidBehind`
        // or with the current step.
        behind += IntOf(stepConfigs[static_cast<size_t>(i)], "reward");
        passed["rewardClaimed"] = true;
    }
    // Settles the earlier steps alone when the current step cannot be paid, leaving `currentStep`
    // as it is. It gives nothing when no amount is due, and the caller then answers with its
    // conflict.
    auto paidBehind = [&]() -> std::optional<Json> {
        if (behind == 0) return std::nullopt;
        Credit(context, behind);
        PutById(achievements, achievement);
        context.SetState("progress", progress);
        return Json{{"code", 200}, {"achievement", achievement}, {"wallet", WalletAnswer(context)}};
    };

    // `currentStep` equals the number of configured steps once the last one has been claimed, so a
    // finished achievement ends up here. The test also guards the indexing further down.
    if (current < 0 || current >= static_cast<int64_t>(stepConfigs.size()) ||
        current >= static_cast<int64_t>(steps.size())) {
        if (auto paid = paidBehind()) return *paid;
        return Conflict("no step to claim");
    }
    if (const Json* stored = FindById(achievements, id)) {
        int64_t storedStep = IntOf(*stored, "currentStep");
        const Json& storedSteps = ArrayOf(*stored, "steps");
        // The stored copy has moved beyond the sent step, so the record is out of date. Returning
        // here leaves both the wallet and the stored progress untouched.
        if (storedStep > current) return Conflict("already claimed");
        if (current < static_cast<int64_t>(storedSteps.size()) &&
            BoolOf(storedSteps[static_cast<size_t>(current)], "rewardClaimed"))
            return Conflict("already claimed");
    }
    Json& step = steps[static_cast<size_t>(current)];
    const Json& stepConfig = stepConfigs[static_cast<size_t>(current)];
    if (BoolOf(step, "rewardClaimed") || IntOf(step, "progress") < IntOf(stepConfig, "targetAmount")) {
        if (auto paid = paidBehind()) return *paid;
        return Conflict(BoolOf(step, "rewardClaimed") ? "already claimed" : "not completed");
    }

    // With step rewards 10, 20 and 30, the third step current and the first two reached but
    // unclaimed, `behind` is 30 and the credit is 60.
    Credit(context, IntOf(stepConfig, "reward") + behind);
    // Must be set before the `push_back` below, which can move the array's elements and leave
    // `step` dangling.
    step["rewardClaimed"] = true;
    int64_t next = current + 1;
    achievement["currentStep"] = next;
    // A following step is appended only if the config has one and the record does not hold it yet.
    // It begins at the configured `startAmount`, which need not be zero.
    if (next < static_cast<int64_t>(stepConfigs.size()) && next >= static_cast<int64_t>(steps.size())) {
        steps.push_back(
            Json{{"rewardClaimed", false}, {"progress", IntOf(stepConfigs[static_cast<size_t>(next)], "startAmount")}});
    }
    PutById(achievements, achievement);
    context.SetState("progress", progress);
    return Json{{"code", 200}, {"achievement", achievement}, {"wallet", WalletAnswer(context)}};
}

// ---- instant lotteries ----

Json LotteryStates(FunctionContext& context, const Json& lotteryConfig) {
    // Builds a fresh state object from the configured lotteries, so an id that has left the config
    // disappears at the next save. Nothing is saved here: the caller has to pass the result to
    // `SetState` to keep it.
    Json stored = context.State("instantLotteries");
    if (!stored.is_object()) stored = Json::object();
    Json states = Json::object();
    for (const auto& lottery : ArrayOf(lotteryConfig, "instantLotteries")) {
        std::string id = TextOf(lottery, "id");
        Json state = stored.contains(id)
                         ? stored[id]
                         : Json{{"attemptsMade", 0}, {"unlockTimestamp", 0}, {"id", id}, {"conditionCounter", 0}};
        // Unlike a quest's cooldown, this one has already ended at the unlock second itself. The
        // condition counter is not touched by the reset.
        int64_t unlock = IntOf(state, "unlockTimestamp");
        // A cooldown that ran out gives the attempts back.
        if (unlock != 0 && context.Now() >= unlock) {
            state["unlockTimestamp"] = 0;
            state["attemptsMade"] = 0;
        }
        states[id] = state;
    }
    return states;
}

Json GetInstantLotteries(FunctionContext& context, const Json&) {
    Json config = TitleConfig(context, "LotteryConfig");
    Json states = LotteryStates(context, config);
    context.SetState("instantLotteries", states);
    Json list = Json::array();
    // The list follows the config's order, since walking `states` itself would give the order of
    // its keys.
    for (const auto& lottery : ArrayOf(config, "instantLotteries")) list.push_back(states[TextOf(lottery, "id")]);
    return Json{{"instantLotteries", list}};
}

// `CountCondition` and `EnrollInstantLottery` both ask this, so the conditions that are counted
// are the ones that are enforced. A true result also guarantees that `condition` exists, which the
// const `[]` accesses of both callers need.
bool ConditionActive(const Json& lottery) {
    auto it = lottery.find("condition");
    if (it == lottery.end() || !it->is_object()) return false;
    return IntOf(*it, "targetAmount") != 0 && !TextOf(*it, "type").empty();
}

// Takes the id as a bare JSON string, not as an object. Cooldown, attempts and condition are
// checked before the draw, so a refused call uses up no attempt.
Json EnrollInstantLottery(FunctionContext& context, const Json& args) {
    if (!args.is_string()) throw Refusal{"the argument must be the lottery id"};
    std::string id = args.get<std::string>();
    Json config = TitleConfig(context, "LotteryConfig");
    const Json* lottery = FindById(ArrayOf(config, "instantLotteries"), id);
    if (!lottery) return Refused("unknown lottery");
    Json states = LotteryStates(context, config);
    // Works on a copy after `LotteryStates` has applied an expired cooldown, so the attempts given
    // back are already counted in the checks below.
    Json state = states[id];
    int64_t unlock = IntOf(state, "unlockTimestamp");
    if (unlock != 0 && context.Now() < unlock) return Refused("on cooldown");
    int64_t maximum = IntOf(*lottery, "maximumAttempts");
    if (IntOf(state, "attemptsMade") >= maximum) return Refused("no attempts left");
    bool conditioned = ConditionActive(*lottery);
    if (conditioned && IntOf(state, "conditionCounter") < IntOf((*lottery)["condition"], "targetAmount"))
        return Refused("condition not met");

    const Json& rewards = ArrayOf(*lottery, "possibleRewards");
    long drawn = WeightedDraw(context, rewards);
    // When no entry has a positive chance the draw gives -1, which counts as winning nothing and
    // may still lead to the consolation prize.
    int64_t reward = drawn >= 0 ? IntOf(rewards[static_cast<size_t>(drawn)], "amount") : 0;
    if (reward <= 0 && BoolOf(*lottery, "giveConsolatoryPrize")) {
        int64_t low = IntOf(*lottery, "minConsolatoryPrize");
        // A maximum below the minimum is raised to it, which keeps the modulus at 1 or more. The
        // range includes both ends: 5 and 10 give a modulus of 6 and prizes from 5 to 10.
        int64_t high = std::max(low, IntOf(*lottery, "maxConsolatoryPrize"));
        reward = low + static_cast<int64_t>(context.Random()() % static_cast<uint64_t>(high - low + 1));
    }
    state["attemptsMade"] = IntOf(state, "attemptsMade") + 1;
    // The attempt that uses up the allowance starts the cooldown: with a maximum of 3, the third
    // one does. The configured minutes become seconds, so 30 minutes add 1800.
    if (IntOf(state, "attemptsMade") >= maximum)
        state["unlockTimestamp"] = context.Now() + IntOf(*lottery, "cooldownMinutes") * 60;
    // The condition has to be met again from zero for the next attempt.
    if (conditioned) state["conditionCounter"] = 0;
    states[id] = state;
    context.SetState("instantLotteries", states);
    if (reward > 0) Credit(context, reward);
    return Json{{"code", 200},
                {"error", ""},
                {"reward", reward},
                {"state", state},
                {"affectedLotteries", Json::array()},
                {"wallet", WalletAnswer(context)}};
}

// ---- the daily raffle ----

struct DailyRules {
    // These values apply when the config has no `dailyLottery` object, and singly for number
    // fields it leaves out. The reward list then stays empty, so guessed numbers pay nothing.
    int64_t pick = 4;
    int64_t total = 55;
    int64_t maxTickets = 5;
    int64_t historySize = 30;
    int64_t period = 24 * 3600;
    Json rewards = Json::array();
};

DailyRules ReadDailyRules(FunctionContext& context) {
    Json config = TitleConfig(context, "LotteryConfig");
    DailyRules rules;
    auto it = config.find("dailyLottery");
    if (it == config.end() || !it->is_object()) return rules;
    rules.pick = IntOf(*it, "numbersToPickAmount", rules.pick);
    rules.total = IntOf(*it, "totalNumbersAmount", rules.total);
    rules.maxTickets = IntOf(*it, "maximumTicketsPerRaffle", rules.maxTickets);
    rules.historySize = IntOf(*it, "historySize", rules.historySize);
    // At least one hour, because `RollRafflesForward` divides by the period and steps forward by
    // it.
    rules.period = std::max<int64_t>(1, IntOf(*it, "cooldownHours", 24)) * 3600;
    rules.rewards = ArrayOf(*it, "rewardsPerGuessedNumber");
    // `DrawNumbers` depends on this: with fewer numbers than picks its loop would never end, and a
    // total of zero would make the modulus invalid.
    if (rules.pick <= 0 || rules.total < rules.pick)
        throw FunctionThrow("InvalidTitleData", "the daily raffle picks more numbers than it has");
    return rules;
}

Json DrawNumbers(FunctionContext& context, const DailyRules& rules) {
    // The set drops repeated numbers, so the loop draws until enough different ones are found. It
    // also leaves them in ascending order.
    std::set<int64_t> numbers;
    while (static_cast<int64_t>(numbers.size()) < rules.pick)
        numbers.insert(1 + static_cast<int64_t>(context.Random()() % static_cast<uint64_t>(rules.total)));
    return Json(std::vector<int64_t>(numbers.begin(), numbers.end()));
}

// Draws every raffle whose time has come; returns the title's raffle state.
Json RollRafflesForward(FunctionContext& context, const DailyRules& rules) {
    // This state belongs to the title and not to one player, so whichever player calls first after
    // the due time performs the draw for all of them.
    Json raffle = context.TitleState("dailyRaffle");
    if (!raffle.is_object()) {
        raffle = Json{{"id", 1}, {"timestamp", context.Now() + rules.period}, {"draws", Json::array()}};
        context.SetTitleState("dailyRaffle", raffle);
    }
    int64_t now = context.Now();
    int64_t timestamp = raffle["timestamp"].get<int64_t>();
    if (now >= timestamp) {
        // Only the raffles a player can still hold tickets for are drawn; older periods pass empty.
        int64_t missed = (now - timestamp) / rules.period;
        int64_t keep = std::max<int64_t>(rules.historySize, 1);
        // `missed` + 1 raffles are due. With 40 missed and 30 kept, 41 are due: the id and the
        // time skip 11 and the loop below draws the remaining 30. Skipped raffles use up their ids
        // but get no draw.
        if (missed >= keep) {
            raffle["id"] = raffle["id"].get<int64_t>() + (missed - keep + 1);
            timestamp += (missed - keep + 1) * rules.period;
        }
        while (now >= timestamp) {
            raffle["draws"].push_back(
                Json{{"id", raffle["id"]}, {"numbers", DrawNumbers(context, rules)}, {"timestamp", timestamp}});
            raffle["id"] = raffle["id"].get<int64_t>() + 1;
            timestamp += rules.period;
        }
        // After the loop this is the first draw time later than `now`, and `id` is the raffle that
        // is open for tickets.
        raffle["timestamp"] = timestamp;
        Json& draws = raffle["draws"];
        while (static_cast<int64_t>(draws.size()) > keep) draws.erase(draws.begin());
        context.SetTitleState("dailyRaffle", raffle);
    }
    return raffle;
}

// The first entry with exactly this count decides. A count without an entry pays nothing, even
// when a lower count has a reward.
int64_t RewardFor(const DailyRules& rules, int64_t guessed) {
    for (const auto& entry : rules.rewards) {
        if (IntOf(entry, "numbersGuessed") == guessed) return IntOf(entry, "reward");
    }
    return 0;
}

// The player's raffle state after the raffles drawn so far: tickets of a drawn raffle become a
// pending result; a player without tickets moves on to the next raffle.
Json PlayerRaffle(FunctionContext& context, const DailyRules& rules, const Json& raffle) {
    // Changes only the returned copy, so each caller has to save it under `dailyLottery`, or the
    // settled result would be lost.
    Json player = context.State("dailyLottery");
    if (!player.is_object())
        player = Json{{"raffleId", raffle["id"]},
                      {"tickets", Json::array()},
                      {"nextTicketId", 1},
                      {"history", Json::array()},
                      {"pending", nullptr}};
    int64_t current = raffle["id"].get<int64_t>();
    // An unclaimed result blocks this step, so a later call cannot overwrite it. Comparing the ids
    // keeps tickets for the raffle that is still open untouched.
    if (player["pending"].is_null() && player["raffleId"].get<int64_t>() < current) {
        const Json* draw = nullptr;
        for (const auto& d : raffle["draws"]) {
            if (d["id"] == player["raffleId"]) draw = &d;
        }
        // Without a kept draw there is nothing to compare the tickets with. They are then cleared
        // below without a result, as the player moves on.
        if (draw && !player["tickets"].empty()) {
            std::set<int64_t> drawn;
            for (const auto& n : (*draw)["numbers"]) drawn.insert(n.get<int64_t>());
            Json results = Json::array();
            int64_t total = 0;
            for (const auto& ticket : player["tickets"]) {
                int64_t guessed = 0;
                // `count` on a set is 0 or 1, so this adds up the matches: a ticket 3, 8, 20, 41
                // against a draw 8, 15, 41, 50 gives 2.
                for (const auto& n : ticket["numbers"]) guessed += drawn.count(n.get<int64_t>());
                int64_t reward = RewardFor(rules, guessed);
                total += reward;
                results.push_back(Json{{"ticket", ticket}, {"numbersGuessed", guessed}, {"reward", reward}});
            }
            // Holds its own copy of the tickets and the draw, because the player's tickets are
            // emptied just below and the title's old draws are trimmed over time.
            player["pending"] = Json{{"id", (*draw)["id"]},
                                     {"ticketResults", results},
                                     {"raffle", *draw},
                                     {"totalReward", total},
                                     {"tickets", player["tickets"]}};
        }
        player["tickets"] = Json::array();
        player["raffleId"] = current;
    }
    return player;
}

// Expects a player already settled by `PlayerRaffle`: the pending result alone decides which
// raffle is shown, and after a claim has cleared it the same call shows the open one.
Json DailyData(FunctionContext& context, const Json& raffle, const Json& player) {
    Json history = Json::array();
    for (const auto& entry : player["history"]) history.push_back(entry);
    const Json& pending = player["pending"];
    if (!pending.is_null()) {
        // The drawn raffle stays the one shown until its result is claimed.
        return Json{{"nextRaffleId", pending["id"]}, {"tickets", pending["tickets"]},
                    {"raffleHistory", history},      {"nextRaffleTimestamp", pending["raffle"]["timestamp"]},
                    {"rewardIsReady", true},         {"now", context.Now()}};
    }
    return Json{{"nextRaffleId", raffle["id"]}, {"tickets", player["tickets"]},
                {"raffleHistory", history},     {"nextRaffleTimestamp", raffle["timestamp"]},
                {"rewardIsReady", false},       {"now", context.Now()}};
}

Json GetDailyLotteryData(FunctionContext& context, const Json&) {
    DailyRules rules = ReadDailyRules(context);
    Json raffle = RollRafflesForward(context, rules);
    Json player = PlayerRaffle(context, rules, raffle);
    context.SetState("dailyLottery", player);
    return DailyData(context, raffle, player);
}

Json RegisterDailyLottery(FunctionContext& context, const Json& args) {
    Json ticket = ObjectArgument(args);
    const Json& numbers = ArrayOf(ticket, "numbers");
    DailyRules rules = ReadDailyRules(context);
    Json raffle = RollRafflesForward(context, rules);
    Json player = PlayerRaffle(context, rules, raffle);
    // Saved before the checks, because the refusals below are plain returns: a result settled in
    // this call is kept even when the new ticket is turned away.
    context.SetState("dailyLottery", player);
    if (!player["pending"].is_null()) return Refused("claim the last raffle's reward first");
    if (static_cast<int64_t>(numbers.size()) != rules.pick) return Refused("wrong amount of numbers");
    std::set<int64_t> seen;
    for (const auto& n : numbers) {
        if (!n.is_number_integer()) return Refused("numbers must be integers");
        // An unsigned value too large for int64 turns negative here and then fails the range test.
        int64_t value = n.get<int64_t>();
        if (value < 1 || value > rules.total) return Refused("number out of range");
        if (!seen.insert(value).second) return Refused("numbers must differ");
    }
    if (static_cast<int64_t>(player["tickets"].size()) >= rules.maxTickets) return Refused("no tickets left");
    if (context.Now() >= raffle["timestamp"].get<int64_t>()) return Refused("the raffle is closed");
    // The counter is not reset between raffles, so ticket ids keep rising over a player's raffles.
    int64_t id = player["nextTicketId"].get<int64_t>();
    player["nextTicketId"] = id + 1;
    // Stored from the set, so a ticket's numbers are in ascending order whatever order they were
    // sent in.
    player["tickets"].push_back(Json{{"id", id}, {"numbers", std::vector<int64_t>(seen.begin(), seen.end())}});
    context.SetState("dailyLottery", player);
    return Json{{"code", 200}, {"data", DailyData(context, raffle, player)}};
}

Json ClaimDailyLotteryReward(FunctionContext& context, const Json&) {
    DailyRules rules = ReadDailyRules(context);
    Json raffle = RollRafflesForward(context, rules);
    Json player = PlayerRaffle(context, rules, raffle);
    // A copy, since the member is set to null below while the answer still needs the results and
    // the draw.
    Json pending = player["pending"];
    if (pending.is_null()) {
        context.SetState("dailyLottery", player);
        return Refused("no reward");
    }
    int64_t total = pending["totalReward"].get<int64_t>();
    if (total > 0) Credit(context, total);
    player["history"].push_back(
        Json{{"id", pending["id"]}, {"ticketResults", pending["ticketResults"]}, {"raffle", pending["raffle"]}});
    // Drops the oldest entries first. A history size of zero or less keeps none, though the answer
    // still carries the result just claimed.
    while (static_cast<int64_t>(player["history"].size()) > std::max<int64_t>(rules.historySize, 0))
        player["history"].erase(player["history"].begin());
    player["pending"] = nullptr;
    // Raffles drawn while the result waited are skipped. No tickets are lost by that, since
    // `RegisterDailyLottery` refuses new ones while a result is pending.
    player["raffleId"] = raffle["id"];
    context.SetState("dailyLottery", player);
    return Json{{"code", 200},
                {"data", DailyData(context, raffle, player)},
                {"totalReward", total},
                {"ticketsResults", pending["ticketResults"]},
                {"raffle", pending["raffle"]},
                {"wallet", WalletAnswer(context)}};
}

// ---- slot machine ----

Json RollSlotMachine(FunctionContext& context, const Json& args) {
    int64_t bet = IntOf(ObjectArgument(args), "bet");
    // A missing bet reads as 0 and is refused. The upper limit keeps a full loss from taking the
    // balance below zero.
    if (bet <= 0 || bet > Balance(context)) return Refused("invalid bet");
    Json config = TitleConfig(context, "LotteryConfig");
    Json slots = config.contains("slotMachine") && config["slotMachine"].is_object()
                     ? ArrayOf(config["slotMachine"], "slots")
                     : Json::array();
    long drawn = WeightedDraw(context, slots);
    if (drawn < 0) return Refused("the slot machine has no slots");
    const Json& slot = slots[static_cast<size_t>(drawn)];
    if (!slot.contains("multiplier") || !slot["multiplier"].is_number())
        throw FunctionThrow("InvalidTitleData", "a slot needs a numeric multiplier");
    double multiplier = slot["multiplier"].get<double>();
    // Fractions are rounded down: a bet of 5 at a multiplier of 1.5 gives 7.5 and pays 7.
    int64_t reward = static_cast<int64_t>(std::floor(static_cast<double>(bet) * multiplier));
    // Stake and prize are booked as one difference: 7 won on a bet of 5 adds 2, and a multiplier
    // of 0 takes the 5 away.
    Credit(context, reward - bet);
    return Json{{"code", 200}, {"reward", reward}, {"multiplier", multiplier}, {"wallet", WalletAnswer(context)}};
}

// ---- reports ----

void CountCondition(FunctionContext& context, const std::string& kind) {
    Json config = TitleConfig(context, "LotteryConfig");
    Json states = LotteryStates(context, config);
    bool changed = false;
    for (const auto& lottery : ArrayOf(config, "instantLotteries")) {
        if (!ConditionActive(lottery) || TextOf(lottery["condition"], "type") != kind) continue;
        Json& state = states[TextOf(lottery, "id")];
        state["conditionCounter"] = IntOf(state, "conditionCounter") + 1;
        changed = true;
    }
    // Without a matching lottery nothing is written. A cooldown reset made by `LotteryStates` is
    // not lost by that, as the next call works it out again.
    if (changed) context.SetState("instantLotteries", states);
}

// Makes a handler for one kind of report. The kind is captured by value, because the handler is
// called long after this function has returned.
FunctionHandler Report(const std::string& kind) {
    return [kind](FunctionContext& context, const Json& args) -> Json {
        Json body = ObjectArgument(args);
        context.AddReport(kind, body);
        CountCondition(context, kind);
        return Json{{"code", 200}};
    };
}

Json ReportInstallReferrer(FunctionContext& context, const Json& args) {
    Json body = ObjectArgument(args);
    std::string referrer = TextOf(body, "referrer");
    // The values of these two reads are not used; the calls are here to refuse a wrong type before
    // anything is recorded.
    IntOf(body, "buildNumber");
    BoolOf(body, "isPartnerAppInstalled");
    Json seen = context.State("installReferrers");
    if (!seen.is_array()) seen = Json::array();
    // Sent again after every login: one report per player and referrer.
    if (std::find(seen.begin(), seen.end(), Json(referrer)) != seen.end()) return Json{{"code", 200}};
    seen.push_back(referrer);
    context.SetState("installReferrers", seen);
    context.AddReport("ReportInstallReferrer", body);
    return Json{{"code", 200}};
}

Json ReportRewardedAdRequest(FunctionContext& context, const Json& args) {
    Json body = ObjectArgument(args);
    static const char* counts[] = {"requests", "timeout10Sec", "timeout20Sec", "timeout30Sec", "timeout60Sec"};
    Json totals = context.State("adRequestTotals");
    if (!totals.is_object()) totals = Json::object();
    // Adds this report to the player's running totals: 4 requests and then 3 give 7. The totals
    // are saved after the loop, so a negative count in any field leaves them as they were.
    for (const char* key : counts) {
        int64_t value = IntOf(body, key);
        if (value < 0) throw Refusal{std::string(key) + " must not be negative"};
        totals[key] = totals.value(key, int64_t{0}) + value;
    }
    // The build number is replaced by the latest one, not summed.
    totals["buildNumber"] = IntOf(body, "buildNumber");
    context.SetState("adRequestTotals", totals);
    context.AddReport("ReportRewardedAdRequest", body);
    return Json{{"code", 200}};
}

// Turns bad arguments into a refusal whose call changes nothing.
FunctionHandler Guarded(FunctionHandler handler) {
    // Also covers the JSON library's own exceptions, such as a member of an unexpected type read
    // with `value` or `get`. Other exceptions, `FunctionThrow` among them, are left to the server.
    return [handler = std::move(handler)](FunctionContext& context, const Json& args) -> Json {
        try {
            return handler(context, args);
        } catch (const Refusal& refusal) {
            throw FunctionUndo{Refused(refusal.message)};
        } catch (const nlohmann::json::exception& e) {
            throw FunctionUndo{Refused(std::string("bad arguments: ") + e.what())};
        }
    };
}

}  // namespace

const std::vector<std::string>& ReferenceCloudFunctions::Names() {
    static const std::vector<std::string> names = {"GetWallet",
                                                   "SpendGlimmets",
                                                   "GetVersion",
                                                   "GetProgressSummary",
                                                   "GetProgress",
                                                   "UploadProgress",
                                                   "ClaimQuestReward",
                                                   "ClaimAchievementReward",
                                                   "GetInstantLotteries",
                                                   "EnrollInstantLottery",
                                                   "GetDailyLotteryData",
                                                   "RegisterDailyLottery",
                                                   "ClaimDailyLotteryReward",
                                                   "RollSlotMachine",
                                                   "ReportInterstitialAd",
                                                   "ReportRewardedAd",
                                                   "ReportInstallReferrer",
                                                   "ReportRewardedAdRequest"};
    return names;
}

// Fills a local map first and then registers from it, so the handlers pass through `Guarded` in
// one place and need no error handling of their own.
void ReferenceCloudFunctions::Install(EmbeddedBackendServer& server) {
    std::map<std::string, FunctionHandler> functions;
    functions["GetWallet"] = [](FunctionContext& context, const Json&) { return WalletAnswer(context); };
    functions["SpendGlimmets"] = [](FunctionContext& context, const Json& args) -> Json {
        // Takes the argument as an object or as JSON text. A missing amount reads as 0 and gets
        // the same refusal as one that is too high, with the unchanged wallet in the answer.
        int64_t amount = IntOf(ParseTextArgument(args), "amount");
        if (amount <= 0 || amount > Balance(context))
            return Json{{"code", 400}, {"error", "insufficient funds"}, {"wallet", WalletAnswer(context)}};
        Credit(context, -amount);
        return Json{{"code", 200}, {"wallet", WalletAnswer(context)}};
    };
    functions["GetVersion"] = [](FunctionContext& context, const Json& args) -> Json {
        auto version = context.LiveVersion(TextOf(ObjectArgument(args), "bundleId"));
        if (!version) return Json{{"code", 404}, {"error", "unknown bundle"}};
        return Json{{"code", 200}, {"version", *version}};
    };
    functions["GetProgressSummary"] = [](FunctionContext& context, const Json&) -> Json {
        Json progress = StoredProgress(context);
        return Json{{"totalProgress", progress.value("totalProgress", int64_t{0})}, {"md5", progress.value("md5", "")}};
    };
    functions["GetProgress"] = [](FunctionContext& context, const Json&) { return StoredProgress(context); };
    functions["UploadProgress"] = [](FunctionContext& context, const Json& args) -> Json {
        Json record = ObjectArgument(args);
        // These reads only check types; their results are dropped. They run before the stored
        // record is touched, so one field of a wrong type refuses the whole upload.
        ArrayOf(record, "achievements");
        ArrayOf(record, "quests");
        IntOf(record, "totalProgress");
        IntOf(record, "version");
        TextOf(record, "md5");
        TextOf(record, "bundle");
        Json stored = StoredProgress(context);
        // Merges by top-level member: one that is absent or null keeps its stored value, while a
        // list that is sent replaces the stored list as a whole. Members with other names are
        // ignored.
        for (const char* key : {"achievements", "quests", "totalProgress", "md5", "bundle", "version"}) {
            if (record.contains(key) && !record[key].is_null()) stored[key] = record[key];
        }
        context.SetState("progress", stored);
        return Json{{"code", 200}};
    };
    functions["ClaimQuestReward"] = ClaimQuestReward;
    functions["ClaimAchievementReward"] = ClaimAchievementReward;
    functions["GetInstantLotteries"] = GetInstantLotteries;
    functions["EnrollInstantLottery"] = EnrollInstantLottery;
    functions["GetDailyLotteryData"] = GetDailyLotteryData;
    functions["RegisterDailyLottery"] = RegisterDailyLottery;
    functions["ClaimDailyLotteryReward"] = ClaimDailyLotteryReward;
    functions["RollSlotMachine"] = RollSlotMachine;
    functions["ReportInterstitialAd"] = Report("ReportInterstitialAd");
    functions["ReportRewardedAd"] = Report("ReportRewardedAd");
    functions["ReportInstallReferrer"] = ReportInstallReferrer;
    functions["ReportRewardedAdRequest"] = ReportRewardedAdRequest;
    // `Names()` and the map must match: `at` throws for a listed name without a handler, and a
    // handler whose name is not listed is never registered.
    for (const auto& name : Names()) server.RegisterFunction(name, Guarded(functions.at(name)));
}

}  // namespace platform::sdk::backend
