#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/json/Json.h"
#include "platform/json/RecordBuilder.h"

using namespace platform;
using namespace platform::json;
using platform::reflect::TypeRegistry;

namespace {

enum class Lang : int32_t { English = 10, German = 15 };

struct Shape {
    static constexpr std::string_view kTypeName = "Tests.Shape";
    static constexpr std::string_view kModuleName = "Tests";
    virtual ~Shape() = default;
    std::string name = "shape";
};

struct Circle : Shape {
    static constexpr std::string_view kTypeName = "Tests.Shapes+Circle";
    static constexpr std::string_view kModuleName = "Tests";
    float radius = 1.0f;
};

struct Stranger {
    static constexpr std::string_view kTypeName = "Tests.Stranger";
    static constexpr std::string_view kModuleName = "Tests";
    virtual ~Stranger() = default;
    int x = 0;
};

struct Point {
    static constexpr std::string_view kTypeName = "Tests.Point";
    static constexpr std::string_view kModuleName = "Tests";
    int x = 0;
    int y = 0;
};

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
};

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
        .Field("s", &Numbers::s);
}

class JsonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes(registry);
        write.registry = &registry;
        read.registry = &registry;
        read.warning = [this](const std::string& w) { warnings.push_back(w); };
    }
    TypeRegistry registry;
    WriteOptions write;
    ReadOptions read;
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(JsonFixture, SavedFormTagsDerivedObjectsAndOmitsNulls) {
    Holder h;
    auto c = std::make_shared<Circle>();
    c->radius = 2.5f;
    h.main = c;
    EXPECT_EQ(Json::Serialize(h, write),
              R"({"main":{"$type":"Tests.Shapes+Circle, Tests","name":"shape","radius":2.5},"count":3,"lang":10,)"
              R"("list":[],"at":{"x":0,"y":0},"shapes":[]})");
}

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
