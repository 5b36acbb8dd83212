/*
 * Round-trips registered record types through the JSON layer and pins the exact text, the values
 * read back and the warnings raised. RegisterTypes describes the sample structs to a registry. The
 * fixture builds a fresh registry for every test and points both option sets at it, so writing,
 * reading and type tags resolve against the same descriptors. Read warnings arrive through a
 * callback in one shared list, so a test that reads several texts either clears the list or counts
 * on from the earlier entries. The later tests run two routes for the same job, straight text and
 * document tree, and require the same outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/Log.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "platform/json/RecordBuilder.h"

using namespace platform;
using namespace platform::json;
using platform::reflect::TypeRegistry;

namespace {
// Declared ahead because the codec specialisation has to name the type before Wallet, which holds
// it, is registered.
struct Amount;
}
// The specialisation has to be visible before anything instantiates the codec for Amount, as
// registering Wallet does. Amount is still incomplete here, so the bodies, which touch its member,
// are defined further down.
template <>
struct platform::json::ValueCodec<Amount> {
    static void Write(const Amount& a, Dom& out, WriteContext&);
    static bool Read(Amount& a, const Dom& in, ReadContext& ctx);
};

namespace {

// The values start at 10 and leave a gap, so an expected text with 10 or 15 shows that the enum's
// value is stored and not its position.
enum class Lang : int32_t { English = 10, German = 15 };
// One byte wide and without a name table: 255 is the largest value that can be read, 256 is
// refused, and so is a name such as "B".
enum class Plain : uint8_t { A = 0, B = 1 };

}  // namespace

// This table is what allows a Lang to be read from a string. Matching ignores case, since "german"
// gives German, while writing still uses the number.
template <>
struct platform::EnumNames<Lang> {
    static constexpr std::pair<Lang, std::string_view> names[] = {{Lang::English, "English"}, {Lang::German, "German"}};
};

namespace {

// The virtual destructor makes the class polymorphic, which dynamic_pointer_cast in the tests
// needs. A tag is built from the two constants as "type, module", here "Tests.Shape, Tests".
struct Shape {
    static constexpr std::string_view kTypeName = "Tests.Shape";
    static constexpr std::string_view kModuleName = "Tests";
    virtual ~Shape() = default;
    std::string name = "shape";
};

// Held through a pointer to Shape, it is the case that needs a tag, because the declared type
// alone could not restore the radius.
struct Circle : Shape {
    static constexpr std::string_view kTypeName = "Tests.Shapes+Circle";
    static constexpr std::string_view kModuleName = "Tests";
    float radius = 1.0f;
};

// Registered but unrelated to Shape, so a tag naming it resolves and must then fail the
// compatibility check instead of the lookup.
struct Stranger {
    static constexpr std::string_view kTypeName = "Tests.Stranger";
    static constexpr std::string_view kModuleName = "Tests";
    virtual ~Stranger() = default;
    int x = 0;
};

// Has no virtual members. It serves both as a plain member filled in place and as an object held
// behind AnyObject.
struct Point {
    static constexpr std::string_view kTypeName = "Tests.Point";
    static constexpr std::string_view kModuleName = "Tests";
    int x = 0;
    int y = 0;
};

// Mixes members that vanish from the text when empty (the two pointers and the optional string)
// with members that are written even when empty (the lists and the nested Point).
struct Holder {
    static constexpr std::string_view kTypeName = "Tests.Holder";
    static constexpr std::string_view kModuleName = "Tests";
    std::shared_ptr<Shape> main;
    std::shared_ptr<Shape> spare;
    int count = 3;
    Lang lang = Lang::English;
    std::vector<int> list;
    std::optional<std::string> note;
    Point at;
    std::vector<std::shared_ptr<Shape>> shapes;
};

// One member for each scalar kind. The defaults matter: the float test spells out the whole
// record, so changing one changes the expected text.
struct Numbers {
    static constexpr std::string_view kTypeName = "Tests.Numbers";
    static constexpr std::string_view kModuleName = "Tests";
    bool flag = false;
    int32_t i = 0;
    int64_t l = 0;
    uint32_t u = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Plain p = Plain::A;
    Lang lang = Lang::English;
};

// A number type of our own, stored as {"stringValue":"<digits>"}.
struct Amount {
    long long value = 0;
};

// Gathers the values that need special handling: a type with its own codec, alone and in a list, a
// member with its own read and write functions, a map, a type-erased object, and a vector<bool>,
// whose elements are proxies and cannot be bound to a bool reference.
struct Wallet {
    static constexpr std::string_view kTypeName = "Tests.Wallet";
    static constexpr std::string_view kModuleName = "Tests";
    Amount coins;
    std::vector<Amount> history;
    int ref = -1;  // an index remapped through the read context
    std::map<std::string, int> counts;
    platform::reflect::AnyObject any;
    std::vector<bool> flags;
    int reads = 0;  // counted by the after-read hook, never stored
};

// Can point to itself or to a long chain, so the tests can produce loops and any nesting depth
// with one type.
struct Node {
    static constexpr std::string_view kTypeName = "Tests.Node";
    static constexpr std::string_view kModuleName = "Tests";
    std::shared_ptr<Node> next;
};

// The order of the Field calls is the order of members in the written text, so moving one breaks
// the exact-text tests. Members of a base come first: a Circle writes name, then radius.
void RegisterTypes(TypeRegistry& r) {
    RegisterRecord<Shape>(r).Field("name", &Shape::name);
    RegisterRecord<Circle>(r).Base<Shape>().Field("radius", &Circle::radius);
    RegisterRecord<Stranger>(r).Field("x", &Stranger::x);
    RegisterRecord<Point>(r).Field("x", &Point::x).Field("y", &Point::y);
    RegisterRecord<Holder>(r)
        .Field("main", &Holder::main)
        .Field("spare", &Holder::spare)
        .Field("count", &Holder::count)
        .Field("lang", &Holder::lang)
        .Field("list", &Holder::list)
        .Field("note", &Holder::note)
        .Field("at", &Holder::at)
        .Field("shapes", &Holder::shapes);
    RegisterRecord<Numbers>(r)
        .Field("flag", &Numbers::flag)
        .Field("i", &Numbers::i)
        .Field("l", &Numbers::l)
        .Field("u", &Numbers::u)
        .Field("f", &Numbers::f)
        .Field("d", &Numbers::d)
        .Field("s", &Numbers::s)
        .Field("p", &Numbers::p)
        .Field("lang", &Numbers::lang);
    // The after-read hook increments reads, so a value of 1 after one Deserialize shows that it
    // ran exactly once for the object.
    RegisterRecord<Wallet>(r)
        .Field("coins", &Wallet::coins)
        .Field("history", &Wallet::history)
        .Field(
            "ref", &Wallet::ref, [](const int& v, Dom& out, WriteContext&) { out = v; },
            [](int& v, const Dom& in, ReadContext& ctx) {
                // The table is optional. With {3: 30} a stored 3 becomes 30; an index missing from
                // the table, or a read without a context, keeps the raw number.
                auto* remap = ctx.ContextAs<std::map<int, int>>();
                // Has to come before get<int>(), which throws for a string and would silently cut
                // the fraction off a floating number.
                if (!in.is_number_integer()) return ctx.Error("ref must be an integer");
                int raw = in.get<int>();
                v = remap && remap->count(raw) ? remap->at(raw) : raw;
                return true;
            })
        .Field("counts", &Wallet::counts)
        .Field("any", &Wallet::any)
        .Field("flags", &Wallet::flags)
        .AfterRead([](Wallet& w) { ++w.reads; });
    RegisterRecord<Node>(r).Field("next", &Node::next);
}

class JsonFixture : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so registrations, options and warnings never
    // carry over from one test to the next.
    void SetUp() override {
        RegisterTypes(registry);
        write.registry = &registry;
        read.registry = &registry;
        // The callback captures the fixture, not the options object, so copies of the read options
        // made inside a test still add to this same list.
        read.warning = [this](const std::string& w) { warnings.push_back(w); };
    }
    TypeRegistry registry;
    WriteOptions write;
    ReadOptions read;
    std::vector<std::string> warnings;
};

}  // namespace

// The unset spare and note are left out, while the empty lists and the nested Point stay. Only
// main carries a tag, because its object is a Circle behind a pointer declared as Shape.
TEST_F(JsonFixture, SavedFormTagsDerivedObjectsAndOmitsNulls) {
    Holder h;
    auto c = std::make_shared<Circle>();
    c->radius = 2.5f;
    h.main = c;
    EXPECT_EQ(Json::Serialize(h, write),
              R"({"main":{"$type":"Tests.Shapes+Circle, Tests","name":"shape","radius":2.5},"count":3,"lang":10,)"
              R"("list":[],"at":{"x":0,"y":0},"shapes":[]})");
}

// The tag follows radius, so the reader has to find it before it can choose the class that radius
// belongs to. The extra ", Version=1.0" part must not stop the lookup, and name, absent from the
// text, keeps its constructed default.
TEST_F(JsonFixture, ReadBackHonoursTypeTagAtAnyPosition) {
    auto h = Json::Deserialize<Holder>(
        R"({"count":7,"main":{"radius":4,"$type":"Tests.Shapes+Circle, Tests, Version=1.0"},"lang":15})", read);
    ASSERT_TRUE(h);
    EXPECT_TRUE(warnings.empty());
    auto c = std::dynamic_pointer_cast<Circle>(h->main);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->radius, 4.0f);
    EXPECT_EQ(c->name, "shape");
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->lang, Lang::German);
}

// Replaces whatever out held with a new object and stores the number as decimal text: 105 becomes
// {"stringValue":"105"}.
void platform::json::ValueCodec<Amount>::Write(const Amount& a, Dom& out, WriteContext&) {
    out = Dom::object();
    out["stringValue"] = std::to_string(a.value);
}
// Only a value that is not an object is an error. An object without a usable "stringValue" reads
// as zero and counts as success, so it raises no warning.
bool platform::json::ValueCodec<Amount>::Read(Amount& a, const Dom& in, ReadContext& ctx) {
    if (!in.is_object()) return ctx.Error("an amount is an object");
    auto it = in.find("stringValue");
    // The order of the tests matters: the iterator may be dereferenced only once it is known not
    // to be the end, and get_ref throws unless the value is a string.
    if (it == in.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        a.value = 0;
        return true;
    }
    a.value = std::stoll(it->get<std::string>());
    return true;
}

// Both calls see the object through Shape, yet radius is written: the writer follows the run-time
// class. The tag is still left out, because nothing encloses the root to declare a different type.
TEST_F(JsonFixture, RootNeverCarriesTypeTag) {
    std::shared_ptr<Shape> shape = std::make_shared<Circle>();
    EXPECT_EQ(Json::Serialize(shape, write), R"({"name":"shape","radius":1.0})");
    EXPECT_EQ(Json::Serialize(*shape, write), R"({"name":"shape","radius":1.0})");
    // Read back as the base type with a root tag: the tagged class is created.
    auto back = Json::Deserialize<Shape>(R"({"$type":"Tests.Shapes+Circle, Tests","radius":3})", read);
    ASSERT_TRUE(std::dynamic_pointer_cast<Circle>(back));
    EXPECT_EQ(std::dynamic_pointer_cast<Circle>(back)->radius, 3.0f);
}

// Here the type is chosen by a descriptor or by the tag instead of a template argument, and the
// result is a type-erased object.
TEST_F(JsonFixture, RunTimeTypedEntryPoints) {
    const auto& shape = registry.Get<Shape>();
    auto any = Json::DeserializeAs(R"({"$type":"Tests.Shapes+Circle, Tests","radius":2})", &shape, read);
    ASSERT_TRUE(any);
    // Descriptors are compared by address, which works because the registry hands out the same one
    // for a class each time.
    EXPECT_EQ(any.Type(), &registry.Get<Circle>());
    EXPECT_EQ(any.As<Circle>()->radius, 2.0f);
    // Fills the Circle already held. Only name is in the text, so the radius of 2 read before must
    // survive, as the next serialization shows.
    EXPECT_TRUE(Json::PopulateAny(Dom::parse(R"({"name":"n"})"), any, read));
    EXPECT_EQ(any.As<Shape>()->name, "n");
    EXPECT_EQ(Json::Serialize(any, write), R"({"name":"n","radius":2.0})");
    // Declared as any object: the tag decides, and is required.
    EXPECT_EQ(Json::DeserializeAs(R"({"x":3,"$type":"Tests.Point"})", nullptr, read).As<Point>()->x, 3);
    EXPECT_TRUE(warnings.empty());
    // Without a tag or a declared type there is nothing to construct. The next call has a tag that
    // resolves, but a Point is not a Shape. Each refusal adds one warning to a list that was empty
    // until here.
    EXPECT_FALSE(Json::DeserializeAs(R"({"x":3})", nullptr, read));
    EXPECT_FALSE(Json::DeserializeAs(R"({"$type":"Tests.Point"})", &shape, read));
    EXPECT_EQ(warnings.size(), 2u);
}

// Each bad tag is placed twice in one document, as a member and as a list entry, to show that a
// refusal costs only that object and gives one warning.
TEST_F(JsonFixture, RefusedTypeTagsWarnOnceAndSkipTheObject) {
    struct Case {
        const char* tag;
        const char* why;
    } cases[] = {
        {"Old.Gone+State, Old", "was not resolved"},
        {"Tests.Stranger, Tests", "is not compatible with 'Tests.Shape, Tests'"},  // registered, not a Shape
        {"Tests.Point", "is not compatible"},
        {"", "was not resolved"},
    };
    for (const Case& c : cases) {
        warnings.clear();
        // The bad entry stands between two good ones, so the test can tell skipping an entry from
        // ending the list.
        std::string text = std::string(R"({"main":{"$type":")") + c.tag +
                           R"(","name":"x"},"count":5,"shapes":[{"name":"a"},{"$type":")" + c.tag +
                           R"("},{"$type":"Tests.Shapes+Circle, Tests"}]})";
        auto h = Json::Deserialize<Holder>(text, read);
        ASSERT_TRUE(h) << c.tag;
        EXPECT_EQ(h->main, nullptr) << c.tag;
        EXPECT_EQ(h->count, 5) << c.tag;  // the rest is read
        // Three entries are in the text and two arrive: the Circle at text index 2 moves to index
        // 1, with no null left in the gap.
        ASSERT_EQ(h->shapes.size(), 2u) << c.tag;  // the refused entry is skipped
        EXPECT_EQ(h->shapes[0]->name, "a");
        EXPECT_TRUE(std::dynamic_pointer_cast<Circle>(h->shapes[1]));
        ASSERT_EQ(warnings.size(), 2u) << c.tag;
        EXPECT_EQ(warnings[0].rfind("Json deserialization error: ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("Path 'main.$type'"), std::string::npos) << warnings[0];
        // The path uses the index in the text, counted before the refused entry is dropped.
        EXPECT_NE(warnings[1].find("Path 'shapes[1].$type'"), std::string::npos) << warnings[1];
    }
}

// Floats must be written with the fewest digits that read back to the same value, so 0.1f gives
// "0.1" and not the digits of its widened double. NaN and the infinities have no JSON number and
// are stored as strings.
TEST_F(JsonFixture, FloatAndDoubleTexts) {
    struct Case {
        float value;
        const char* text;
    } floats[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {1e20f, "1e+20"},
        {-0.0f, "-0.0"},
        {2.5f, "2.5"},
        {16777216.0f, "16777216.0"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {1.1f, "1.1"},
        {std::numeric_limits<float>::quiet_NaN(), R"("NaN")"},
        {std::numeric_limits<float>::infinity(), R"("Infinity")"},
        {-std::numeric_limits<float>::infinity(), R"("-Infinity")"},
    };
    for (const Case& c : floats) {
        Numbers n;
        n.f = c.value;
        std::string text = Json::Serialize(n, write);
        std::string want = std::string(R"({"flag":false,"i":0,"l":0,"u":0,"f":)") + c.text +
                           R"(,"d":0.0,"s":"","p":0,"lang":10})";
        EXPECT_EQ(text, want);
        auto back = Json::Deserialize<Numbers>(text, read);
        ASSERT_TRUE(back);
        // NaN is unequal to itself, so an equality check would fail even after a correct round
        // trip.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(back->f));
        else {
            // The sign needs its own check because -0.0 == 0.0 holds, and a lost minus would pass
            // the comparison below.
            EXPECT_EQ(std::signbit(back->f), std::signbit(c.value)) << c.text;
            EXPECT_EQ(back->f, c.value) << c.text;
        }
    }
    // 0.1f widened to double prints as 0.10000000149011612, which shows that a double member keeps
    // its own digits and is not shortened as a float would be.
    struct DCase {
        double value;
        const char* text;
    } doubles[] = {{0.1, "0.1"}, {1e300, "1e+300"}, {100.0, "100.0"}, {0.1f, "0.10000000149011612"},
                   {-std::numeric_limits<double>::infinity(), R"("-Infinity")"}};
    for (const DCase& c : doubles) {
        Numbers n;
        n.d = c.value;
        Dom dom = Json::ToDom(n, write);
        EXPECT_EQ(Json::Dump(dom["d"]), c.text);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(JsonFixture, StringEscapes) {
    Numbers n;
    // The zero byte is appended as a character because a string literal passed as a C string would
    // end there. The trailing "e" shows that the text goes on after it.
    n.s = std::string("q\"b\\s/\b\f\n\r\t") + '\x01' + '\x1f' + '\x7f' + "\xC3\xA9\xF0\x9F\x98\x80" + '\0' + "e";
    std::string text = Json::Serialize(n, write);
    // Control characters below 0x20 are escaped, with the short form where JSON has one. The
    // slash, the delete byte and multi-byte characters go out unchanged.
    std::string want = R"("q\"b\\s/\b\f\n\r\t\u0001\u001f)" "\x7f\xC3\xA9\xF0\x9F\x98\x80" R"(\u0000e")";
    EXPECT_NE(text.find(want), std::string::npos) << text;
    auto back = Json::Deserialize<Numbers>(text, read);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->s, n.s);

    // Invalid UTF-8 is written as U+FFFD, so the text stays readable.
    n.s = "a\xFF" "b\xC3";
    text = Json::Serialize(n, write);
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows, and b is one. The lone \xFF and the unfinished \xC3 become one replacement
    // character each.
    EXPECT_NE(text.find("\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\""), std::string::npos) << text;
    ASSERT_TRUE(Json::Deserialize<Numbers>(text, read));
    // A cut sequence is one U+FFFD, as every reader of UTF-8 here replaces it.
    n.s = "\xF0\x9F\x98" "z\xE2\x82";
    text = Json::Serialize(n, write);
    EXPECT_NE(text.find("\"\xEF\xBF\xBD" "z\xEF\xBF\xBD\""), std::string::npos) << text;
    // Sanitizing raw text has to agree with the writer: the three bytes of a cut four-byte
    // sequence give one replacement character, not three.
    EXPECT_EQ(platform::json::JsonText::Sanitize("\"\xF0\x9F\x98" "z\xE2\x82\""), "\"\xEF\xBF\xBD" "z\xEF\xBF\xBD\"");
}

TEST_F(JsonFixture, UnpairedSurrogateEscapesBecomeReplacementCharacters) {
    struct Case {
        const char* escaped;
        const char* want;
    } cases[] = {
        {R"(\uD83D\uDE00)", "\xF0\x9F\x98\x80"},
        {R"(\uD83D x)", "\xEF\xBF\xBD x"},
        {R"(x\uDE00)", "x\xEF\xBF\xBD"},
        {R"(\uD83D\uD83D\uDE00)", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {R"(\\uD83D)", "\\uD83D"},  // an escaped backslash, no escape at all
        {R"(\uD83D)", "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // The member after the string shows that reading goes on normally past the replaced
        // escape.
        auto n = Json::Deserialize<Numbers>(std::string(R"({"s":")") + c.escaped + R"(","i":4})", read);
        ASSERT_TRUE(n) << c.escaped;
        EXPECT_EQ(n->s, c.want) << c.escaped;
        EXPECT_EQ(n->i, 4);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(JsonFixture, EnumsAsIntegersIncludingUndefinedValues) {
    Numbers n;
    // The enum has a fixed underlying type, so holding 99, which no enumerator names, is well
    // defined and must survive the round trip.
    n.lang = static_cast<Lang>(99);
    n.p = Plain::B;
    std::string text = Json::Serialize(n, write);
    EXPECT_NE(text.find(R"("p":1,"lang":99)"), std::string::npos) << text;
    auto back = Json::Deserialize<Numbers>(text, read);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<int>(back->lang), 99);
    EXPECT_EQ(back->p, Plain::B);

    back = Json::Deserialize<Numbers>(R"({"lang":"german","p":"B"})", read);
    EXPECT_EQ(back->lang, Lang::German);  // by name where the enum has a name table
    EXPECT_EQ(back->p, Plain::A);         // no name table: refused
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Path 'p'"), std::string::npos) << warnings[0];
}

// A bad value costs its own member and one warning; the rest of the record is still read. Whole
// numbers may be spelled as floating ones (2.0 for an int), but a fraction, a wrong kind or a
// value out of range is refused, and an unknown member is passed over quietly.
TEST_F(JsonFixture, MemberErrorsWarnAndSkipOnlyThatMember) {
    struct Case {
        const char* member;  // "name":value
        bool ok;
    } cases[] = {
        {R"("flag":true)", true},     {R"("flag":1)", false},
        {R"("i":-2147483648)", true}, {R"("i":2147483648)", false},
        {R"("i":2.0)", true},         {R"("i":2.5)", false},
        {R"("i":"3")", false},        {R"("i":null)", false},
        {R"("l":9223372036854775807)", true}, {R"("l":9223372036854775808)", false},
        {R"("u":4294967295)", true},  {R"("u":-1)", false},
        {R"("f":1)", true},           {R"("f":1.5e3)", true},
        {R"("f":"Infinity")", true},  {R"("f":"1.5")", false},
        {R"("f":1e39)", false},       {R"("d":1e39)", true},
        {R"("s":"x")", true},         {R"("s":3)", false},
        {R"("p":255)", true},         {R"("p":256)", false},
        {R"("lang":[1])", false},     {R"("unknown":{"deep":[1,2]})", true},
    };
    for (const Case& c : cases) {
        warnings.clear();
        std::string text = std::string(R"({"i":7,)") + c.member + R"(,"s":"kept"})";
        // When the member under test is "s" itself, the trailing "s":"kept" is dropped, so that it
        // does not override the value being tested.
        if (std::string(c.member).find("\"s\"") == 0) text = std::string(R"({"i":7,)") + c.member + "}";
        auto n = Json::Deserialize<Numbers>(text, read);
        ASSERT_TRUE(n) << c.member;
        EXPECT_EQ(warnings.size(), c.ok ? 0u : 1u) << c.member;
        if (!c.ok) {
            EXPECT_EQ(warnings[0].rfind("Json deserialization error: ", 0), 0u);
        }
        // For the "i" cases the text names i twice and the last value counts, so the leading 7 is
        // not expected to remain.
        if (std::string(c.member).rfind("\"i\"", 0) != 0) {
            EXPECT_EQ(n->i, 7) << c.member;
        }
    }
    // The values that were read.
    auto n = Json::Deserialize<Numbers>(R"({"i":2.0,"f":1.5e3,"l":9223372036854775807,"u":4294967295})", read);
    EXPECT_EQ(n->i, 2);
    EXPECT_EQ(n->f, 1500.0f);
    EXPECT_EQ(n->l, INT64_MAX);
    EXPECT_EQ(n->u, UINT32_MAX);
    // A skipped member keeps the value it had.
    Numbers kept;
    kept.i = 11;
    kept.s = "old";
    // Succeeds although i was refused: the result tells whether the document could be applied, and
    // member errors show up only as warnings.
    EXPECT_TRUE(Json::Populate(R"({"i":"x","s":"new"})", kept, read));
    EXPECT_EQ(kept.i, 11);
    EXPECT_EQ(kept.s, "new");
}

// Populate merges into an existing object: absent members stay, nested records are merged member
// by member, and lists are replaced as a whole, so {1,2,3} becomes {9}.
TEST_F(JsonFixture, PopulateKeepsAbsentMembersAndReplacesLists) {
    Holder h;
    h.count = 42;
    h.list = {1, 2, 3};
    h.note = "keep me";
    h.at = {5, 6};
    auto circle = std::make_shared<Circle>();
    circle->radius = 9.0f;
    h.main = circle;
    EXPECT_TRUE(Json::Populate(R"({"list":[9],"at":{"y":60},"main":{"$type":"Tests.Shapes+Circle, Tests","name":"c"}})",
                               h, read));
    EXPECT_EQ(h.list, std::vector<int>{9});
    EXPECT_EQ(h.count, 42);
    EXPECT_EQ(h.note, "keep me");
    EXPECT_EQ(h.at.x, 5);
    EXPECT_EQ(h.at.y, 60);
    // Same type as the object already there: filled in place.
    EXPECT_EQ(h.main, circle);
    EXPECT_EQ(circle->radius, 9.0f);
    EXPECT_EQ(circle->name, "c");
    // Unless told not to touch objects already there.
    ReadOptions fresh = read;
    // Set on a copy, so that the later calls in this test still reuse objects.
    fresh.reuseExistingObjects = false;
    EXPECT_TRUE(Json::Populate(R"({"main":{"$type":"Tests.Shapes+Circle, Tests","name":"d"}})", h, fresh));
    EXPECT_NE(h.main, circle);
    EXPECT_EQ(circle->name, "c");
    // The new Circle starts from its defaults, so radius is 1 and not the 9 of the object it
    // replaced, which its other owner still holds unchanged.
    EXPECT_EQ(std::dynamic_pointer_cast<Circle>(h.main)->radius, 1.0f);
    // Puts the old Circle back, so that the next case starts with an object whose class differs
    // from the one the text asks for.
    h.main = circle;
    // Another type: a new object.
    EXPECT_TRUE(Json::Populate(R"({"main":{"name":"s"},"note":null,"list":null})", h, read));
    EXPECT_NE(h.main, circle);
    EXPECT_FALSE(std::dynamic_pointer_cast<Circle>(h.main));
    EXPECT_EQ(h.note, std::nullopt);
    EXPECT_TRUE(h.list.empty());
    EXPECT_TRUE(warnings.empty());

    // Optional strings: null left out, "" written.
    Holder e;
    e.note = "";
    // An empty string is a value and must stay distinct from an absent one, or it would be lost
    // when read back.
    EXPECT_NE(Json::Serialize(e, write).find(R"("note":"")"), std::string::npos);
}

// Valid JSON that is not an object is refused like malformed text: a record cannot be read from
// [1,2], 3 or null.
TEST_F(JsonFixture, UnreadableDocumentsGiveNothing) {
    struct Case {
        const char* text;
        bool parses;
    } cases[] = {{"", false}, {"{", false}, {"{\"i\":1,}", false}, {"[1,2]", true}, {"3", true}, {"null", true}};
    for (const Case& c : cases) {
        warnings.clear();
        EXPECT_EQ(Json::Deserialize<Numbers>(c.text, read), nullptr) << c.text;
        // Counted before Populate runs on the same text, so the number covers the first read
        // alone.
        EXPECT_EQ(warnings.size(), 1u) << c.text;
        Numbers n;
        n.i = 5;
        EXPECT_FALSE(Json::Populate(c.text, n, read));
        EXPECT_EQ(n.i, 5);
    }
}

TEST_F(JsonFixture, CustomCodecsAndContext) {
    Wallet w;
    w.coins.value = 105;
    w.history = {{1}, {2}};
    w.ref = 3;
    // Inserted as b, a but written as a, b, because std::map iterates in key order.
    w.counts = {{"b", 2}, {"a", 1}};
    w.any = platform::reflect::AnyObject::From(std::make_shared<Point>(Point{1, 2}), registry);
    w.flags = {true, false};
    std::string text = Json::Serialize(w, write);
    EXPECT_EQ(text, R"({"coins":{"stringValue":"105"},"history":[{"stringValue":"1"},{"stringValue":"2"}],"ref":3,)"
                    R"("counts":{"a":1,"b":2},"any":{"$type":"Tests.Point, Tests","x":1,"y":2},"flags":[true,false]})");

    std::map<int, int> remap{{3, 30}};
    ReadOptions withContext = read;
    // The context is a bare pointer, so the table has to outlive the read. It is set on a copy of
    // the options, which leaves the later read in this test without a table.
    withContext.context = &remap;
    auto back = Json::Deserialize<Wallet>(text, withContext);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->coins.value, 105);
    ASSERT_EQ(back->history.size(), 2u);
    EXPECT_EQ(back->history[1].value, 2);
    EXPECT_EQ(back->ref, 30);
    EXPECT_EQ(back->counts, w.counts);
    ASSERT_TRUE(back->any.As<Point>());
    EXPECT_EQ(back->any.As<Point>()->y, 2);
    EXPECT_EQ(back->reads, 1);
    EXPECT_EQ(back->flags, w.flags);
    EXPECT_TRUE(warnings.empty());

    // "Any object" needs its tag.
    back = Json::Deserialize<Wallet>(R"({"any":{"x":1}})", read);
    // The wallet itself is read; only the untagged member stays empty, and the warning names it.
    EXPECT_FALSE(back->any);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Path 'any'"), std::string::npos) << warnings[0];
}

// Plain JSON carries no type information. Writing still includes the members of the run-time
// class, but reading can only create the declared one.
TEST_F(JsonFixture, PlainMapperWritesAndReadsNoTags) {
    Holder h;
    h.main = std::make_shared<Circle>();
    Dom plain = ToPlainJson(h, write);
    EXPECT_EQ(Json::Dump(plain["main"]), R"({"name":"shape","radius":1.0})");

    Holder into;
    // The tag names an unregistered type, which the tagged reader would refuse. Here it is
    // ignored, and radius, unknown to a Shape, is dropped without a warning.
    Dom tagged = Dom::parse(R"({"main":{"$type":"Old.Gone, Old","name":"n","radius":5}})");
    EXPECT_TRUE(FromPlainJson(tagged, into, read));
    ASSERT_TRUE(into.main);
    EXPECT_FALSE(std::dynamic_pointer_cast<Circle>(into.main));  // declared type only
    EXPECT_EQ(into.main->name, "n");
    EXPECT_TRUE(warnings.empty());
}

// Both directions have to end by a depth limit: the writer on two nodes that point to each other,
// the reader on text nested deeper than it accepts.
TEST_F(JsonFixture, ReferenceLoopsAreCutNotFollowedForever) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->next = b;
    b->next = a;
    std::vector<std::string> errors;
    write.error = [&](const std::string& e) { errors.push_back(e); };
    write.maxDepth = 8;
    std::string text = Json::Serialize(*a, write);
    EXPECT_EQ(errors.size(), 1u);
    // Each node written opens one brace, so eight braces show that the writer went down exactly to
    // maxDepth and then stopped.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 8);
    // The two nodes own each other through shared_ptr, so without breaking the loop neither would
    // ever be freed.
    b->next.reset();

    // Deep input is refused at the depth limits, not by the stack: past the record reader's limit
    // (128) the deepest objects are skipped; past the text reader's (256) the document is unreadable.
    auto nested = [](int levels) {
        std::string deep;
        for (int i = 0; i < levels; ++i) deep += R"({"next":)";
        deep += "null";
        for (int i = 0; i < levels; ++i) deep += "}";
        return deep;
    };
    // 200 lies between the two limits: the text itself is accepted, and the record reader cuts the
    // chain with a single warning for all the levels below.
    auto node = Json::Deserialize<Node>(nested(200), read);
    ASSERT_TRUE(node);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Json::Deserialize<Node>(nested(10000), read), nullptr);
    // The list was not cleared, so this is the warning from the previous read plus the new one.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("nests deeper than 256 levels"), std::string::npos) << warnings[1];
}

TEST_F(JsonFixture, IndentedForm) {
    Point p{1, 2};
    EXPECT_EQ(Json::Serialize(p, write, true), "{\n  \"x\": 1,\n  \"y\": 2\n}");
    Holder h;
    Dom dom = Json::ToDom(h, write);
    // An empty list stays on one line in the indented form instead of being opened and closed on
    // separate lines.
    EXPECT_NE(Json::Dump(dom, true).find("\"list\": [],"), std::string::npos);
}

// Writing straight to text and writing through the tree are separate paths, so strings, nulls in
// lists, tags and floats all have to come out the same from both.
TEST_F(JsonFixture, TextWriterAndDocumentGiveTheSameText) {
    Holder h;
    auto c = std::make_shared<Circle>();
    c->name = "tab\there \xF0\x9F\x98\x80";
    h.main = c;
    h.note = "";
    h.list = {-1, 0, 2147483647};
    h.shapes = {nullptr, c, std::make_shared<Shape>()};
    Wallet w;
    w.counts = {{"k", 1}};
    w.any = platform::reflect::AnyObject::From(std::make_shared<Circle>(), registry);
    EXPECT_EQ(Json::Serialize(h, write), Json::Dump(Json::ToDom(h, write)));
    EXPECT_EQ(Json::Serialize(w, write), Json::Dump(Json::ToDom(w, write)));
    WriteOptions plain = write;
    // Turning tags off on the direct path must match the plain mapper, which is given options that
    // still have them on.
    plain.typeTags = false;
    EXPECT_EQ(Json::Serialize(h, plain), Json::Dump(ToPlainJson(h, write)));

    // Floats: the document stores the double nearest to the float's shortest text; both paths must
    // print the same digits for every float. Walk a spread of bit patterns.
    Numbers n;
    uint32_t bits = 0x9E3779B9u;
    int mismatches = 0;
    // Gives up after five mismatches, so that one systematic difference does not flood the output
    // with failures.
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        // Unsigned arithmetic wraps, so the walk is well defined and visits the same floats in
        // each run. The multiplier is one more than a multiple of four and the increment is odd,
        // so no bit pattern repeats within the loop.
        bits = bits * 1664525u + 1013904223u;
        // Copies the bits, since converting the integer would give its numeric value, and reading
        // it through a float pointer would break the aliasing rules.
        std::memcpy(&n.f, &bits, sizeof n.f);
        std::string direct = JsonText::FloatText(n.f);
        std::string viaDom = Json::Dump(JsonText::FloatToDom(n.f));
        // FloatText returns the bare word for NaN and the infinities, while the tree holds them as
        // strings and prints the quotes.
        if (!std::isfinite(n.f)) direct = "\"" + direct + "\"";
        if (direct != viaDom) {
            ++mismatches;
            ADD_FAILURE() << direct << " vs " << viaDom;
        }
    }
}

TEST_F(JsonFixture, WarningsGoToTheEngineLogByDefault) {
    // The capture has to exist before the read, since it is what collects the messages checked
    // below. The options set no warning callback, which is the case under test.
    ScopedLogCapture capture;
    ReadOptions plain;
    plain.registry = &registry;
    auto n = Json::Deserialize<Numbers>(R"({"i":"x","s":"ok"})", plain);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->s, "ok");
    auto logged = capture->Messages(LogLevel::Warning);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("Json deserialization error: ", 0), 0u) << logged[0];
    EXPECT_NE(logged[0].find("Path 'i'"), std::string::npos) << logged[0];
}

TEST_F(JsonFixture, ReadingStraightFromTheTextGivesWhatTheTreeGives) {
    // Each text read through the document tree and straight into the records: the same records
    // (compared as written) and the same warnings, in the same order. Some texts the direct reader
    // leaves to the tree (a member named twice, bytes that need sanitizing, malformed text).
    struct Case {
        const char* what;
        std::string text;
    };
    // 130 levels are past the record reader's 128 but within the text reader's 256, so both routes
    // have to cut the chain at the same place with the same warning.
    const std::string node = [] {
        std::string deep;
        for (int i = 0; i < 130; ++i) deep += R"({"next":)";
        deep += "null";
        for (int i = 0; i < 130; ++i) deep += "}";
        return deep;
    }();
    // Some entries are picked by position further down (0, 1, 3 and 8 here; 7, 8, 11, 13 and 14 in
    // the numbers), so new ones belong at the end of their list.
    const Case holders[] = {
        {"tagged members and lists",
         R"({"main":{"$type":"Tests.Shapes+Circle, Tests","name":"c","radius":2.5},"count":7,"lang":15,"list":[1,2,3],)"
         R"("note":"n","at":{"x":1,"y":-2},"shapes":[{"name":"a"},null,{"$type":"Tests.Shapes+Circle, Tests"}]})"},
        {"tag after other members", R"({"main":{"radius":4,"$type":"Tests.Shapes+Circle, Tests"},"spare":{}})"},
        {"bad tags", R"({"main":{"$type":"Nobody.Knows, X"},"spare":{"$type":"Tests.Stranger, Tests","x":1},)"
                     R"("shapes":[{"$type":7},{"$type":"Tests.Shape, Tests","name":"kept"}]})"},
        {"a member named twice", R"({"count":1,"count":"x","list":[1]})"},
        {"a tag named twice", R"({"main":{"$type":"Tests.Shape, Tests","$type":"Tests.Shapes+Circle, Tests"}})"},
        {"wrong kinds", R"({"main":3,"count":"7","lang":[1],"list":{"a":1},"note":5,"at":[],"shapes":"x"})"},
        {"unknown members of every kind", R"({"zz":{"a":[1,{"b":null}]},"count":2,"yy":"\u00e9\n","xx":-1.5e-3})"},
        {"spaces everywhere", " \n{ \"count\" : 4 ,\t\"list\" : [ 1 , 2 ] }\r\n "},
        {"malformed: trailing comma", R"({"count":1,})"},
        {"malformed: leading zero", R"({"count":01})"},
        {"malformed: text after the document", R"({"count":1} x)"},
        {"malformed: empty", ""},
        {"not an object", "[1,2]"},
        {"null", "null"},
    };
    const Case numbers[] = {
        {"errors of every member",
         R"({"flag":1,"i":2.5,"l":9223372036854775808,"u":-1,"f":1e39,"d":"x","s":3,"p":256,"lang":"german"})"},
        {"edge numbers", R"({"i":-0,"l":1E+2,"u":4294967295,"f":-0.0,"d":1e-400,"p":255})"},
        {"a number beyond the double range", R"({"d":1e400})"},
        {"escapes and wide characters", R"({"s":"a\u00e9\ud83d\ude00\n\"\\\/\b\f\r\t ü 😀"})"},
        {"a lone surrogate escape", R"({"s":"x\ud800y","i":1})"},
        {"bytes that are not UTF-8", "{\"s\":\"x\xff\",\"i\":2}"},
        {"a raw control character", "{\"s\":\"a\tb\"}"},
        // Long texts are scanned eight bytes at a time: each kind of byte that ends a plain run, at
        // each place in a word.
        {"long texts with quotes, escapes and wide characters",
         R"({"s":"0123456789abcdef\"quoted\" and a \\ backslash ü at 40, 😀 then plain ASCII text to the end","i":3})"},
        {"a long text ending on a word boundary", R"({"s":"0123456789abcdef","i":4})"},
        {"a control character after a long run", "{\"s\":\"0123456789abcdefg\x01h\",\"i\":5}"},
        {"bytes that are not UTF-8 after a long run", "{\"s\":\"0123456789ab\xc3(defghijk\",\"i\":6}"},
        {"a delete byte and a tilde in a long run", "{\"s\":\"0123456789\x7f~abcdefgh\",\"i\":7}"},
        {"malformed: a long text without its end", R"({"s":"0123456789abcdefghijklmnop)"},
        {"numbers at the edges of their members",
         R"({"i":-2147483648,"l":-9223372036854775808,"u":4294967296,"f":3.4028235e38,"d":-12.5e-3,"p":0})"},
        {"whole numbers read as floating ones", R"({"i":5.0,"l":1e3,"f":7,"d":18446744073709551616,"p":-1})"},
    };
    const Case wallets[] = {
        {"custom codecs, maps and any objects",
         R"({"coins":{"stringValue":"5"},"history":[{"stringValue":"1"},7],"ref":3,"counts":{"a":1,"b":"x","c":3},)"
         R"("any":{"$type":"Tests.Point, Tests","x":1,"y":2},"flags":[true,1,false]})"},
        {"a map key named twice", R"({"counts":{"a":1,"a":2}})"},
        {"a map key named twice after an unreadable value", R"({"counts":{"a":"x","a":2}})"},
        {"any object without a tag", R"({"any":{"x":1}})"},
    };
    // The first argument only supplies the record type; its value is not used. The warnings are
    // cleared before each read, so the two lists can be compared whole, order included.
    auto compare = [&](const auto& tag, const Case& c) {
        using T = std::decay_t<decltype(tag)>;
        SCOPED_TRACE(c.what);
        warnings.clear();
        std::shared_ptr<T> tree = Json::Deserialize<T>(c.text, read);
        const std::vector<std::string> treeWarnings = warnings;
        warnings.clear();
        std::shared_ptr<T> direct = Json::DeserializeDirect<T>(c.text, read);
        EXPECT_EQ(warnings, treeWarnings);
        // Either both routes give a record or neither does. Stopping here also keeps the
        // serialization below from dereferencing a null pointer.
        ASSERT_EQ(direct == nullptr, tree == nullptr);
        if (tree) {
            // The records have no equality operator, so they are compared through their written
            // text.
            EXPECT_EQ(Json::Serialize(*direct, write), Json::Serialize(*tree, write));
        }
    };
    // The direct reader reads the plain texts itself and leaves the unusual ones to the tree.
    auto readsDirectly = [&](const std::string& text) {
        return Json::ReadDirect(text, read, [&](TextReader& in, ReadContext& ctx) {
            ReadObjectText(in, registry.Find<Holder>(), {}, ctx);
        });
    };
    EXPECT_TRUE(readsDirectly(holders[0].text));
    EXPECT_TRUE(readsDirectly(holders[1].text));
    EXPECT_FALSE(readsDirectly(holders[3].text));
    EXPECT_FALSE(readsDirectly(holders[8].text));
    // Entries 13 and 14 hold values that do not fit their members, yet must be read directly: a
    // member error is reported in place and is no reason to turn to the tree.
    for (size_t i : {7, 8, 11, 13, 14}) {
        EXPECT_TRUE(Json::ReadDirect(numbers[i].text, read, [&](TextReader& in, ReadContext& ctx) {
            ReadObjectText(in, registry.Find<Numbers>(), {}, ctx);
        })) << numbers[i].what;
    }
    for (const Case& c : holders) compare(Holder{}, c);
    for (const Case& c : numbers) compare(Numbers{}, c);
    for (const Case& c : wallets) compare(Wallet{}, c);
    compare(Node{}, Case{"nested past the reading depth", node});
    // Changes the fixture's own options, which compare uses by reference, so it comes after the
    // cases meant to run without clamping. Each number in the text is outside the range of its
    // member.
    read.clampNumbers = true;
    compare(Numbers{}, Case{"clamped numbers", R"({"i":2147483648,"l":-1e30,"u":-5,"f":-1e39,"p":300})"});
}
