/*
 * Builds route objects inside a runtime and checks the points, positions and look angles a Route
 * gives back. The objects stay inactive until children, component and points are in place, so the
 * Route meets a finished setup when it is activated. Calls with a start index work on one segment,
 * calls without it on the straight line from first to last point. An index that starts no segment
 * gives a default answer and a logged warning.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "assets/tools/Route.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {
namespace {

using platform::LogLevel;
using platform::Vector3;

class RouteTest : public ::testing::Test {
protected:
    // A route object at `origin` with one child per point (world positions).
    Route* MakeRoute(Vector3 origin, std::initializer_list<Vector3> children) {
        auto* object = platform::GameObject::Create("Route", nullptr, nullptr, false);
        object->transform().SetPosition(origin);
        for (Vector3 p : children) {
            auto* child = platform::GameObject::Create("Point", &object->transform());
            child->transform().SetPosition(p);
        }
        auto* route = object->AddComponent<Route>();
        object->SetActive(true);
        return route;
    }

    // Declared before `runtime`, so the capture starts earlier and ends after the runtime is torn
    // down.
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
};

TEST_F(RouteTest, ChildPointsAndPositionsAlongThem) {
    Route* route = MakeRoute({}, {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}});
    EXPECT_EQ(route->points.size(), 3u);
    EXPECT_EQ(route->GetStartPoint(), Vector3(0, 0, 0));
    EXPECT_EQ(route->GetEndPoint(), Vector3(2, 4, 0));
    EXPECT_EQ(route->Evaluate(0.5f, 1), Vector3(2, 2, 0));
    // Half of the way from (0,0,0) straight to (2,4,0) is (1,2,0), which lies on neither segment.
    // Factors outside 0 to 1 are clamped to the ends.
    EXPECT_EQ(route->Evaluate(0.5f), Vector3(1, 2, 0));
    EXPECT_EQ(route->Evaluate(2.0f), Vector3(2, 4, 0));
    EXPECT_EQ(route->Evaluate(-1.0f), Vector3(0, 0, 0));
    EXPECT_EQ(route->Evaluate(3.0f, 0), Vector3(2, 0, 0));
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);

    // The last of three points starts no segment, so index 2 is refused like -1 and 5. The message
    // counts points, not segments.
    EXPECT_EQ(route->Evaluate(0.5f, 2), Vector3(0, 0, 0));
    EXPECT_EQ(route->GetScale(-1), Vector3(1, 1, 1));
    EXPECT_EQ(route->GetLookAngle(5), 0.0f);
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "Cannot evaluate route with start index: <b>2</b>. Only <b>3</b> specified!",
                  "Cannot evaluate route with start index: <b>-1</b>. Only <b>3</b> specified!",
                  "Cannot evaluate route with start index: <b>5</b>. Only <b>3</b> specified!",
              }));
}

TEST_F(RouteTest, LookAngles) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // Angles are measured from straight up and grow to the left, as atan2(y, x) - 90 does: right
    // gives 0 - 90 = -90, and down gives -90 - 90 = -180 rather than 180.
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 0.0f},
        {{0, 0, 0}, {1, 0, 0}, -90.0f},
        {{0, 0, 0}, {-1, 0, 0}, 90.0f},
        {{1, 1, 0}, {1, 0, 0}, -180.0f},
    };
    for (const Case& c : cases) {
        Route* route = MakeRoute({}, {c.from, c.to});
        EXPECT_FLOAT_EQ(route->GetLookAngle(), c.angle);
        EXPECT_FLOAT_EQ(route->GetLookAngle(0), c.angle);
    }
}

TEST_F(RouteTest, PointsSetOnTheComponentWinOverChildren) {
    auto* a = platform::GameObject::Create("A");
    a->transform().SetPosition({5, 5, 0});
    auto* b = platform::GameObject::Create("B");
    b->transform().SetPosition({5, 6, 0});
    auto* object = platform::GameObject::Create("Route", nullptr, nullptr, false);
    // This child must not join the two points set below, or the size would be 3.
    platform::GameObject::Create("Child", &object->transform());
    auto* route = object->AddComponent<Route>();
    route->points = {&a->transform(), &b->transform()};
    object->SetActive(true);
    EXPECT_EQ(route->points.size(), 2u);
    EXPECT_EQ(route->GetEndPoint(), Vector3(5, 6, 0));
    EXPECT_FLOAT_EQ(route->GetLookAngle(), 0.0f);
}

TEST_F(RouteTest, ARouteWithoutPointsAnswersItsOwnPosition) {
    Route* route = MakeRoute({3, 4, 0}, {});
    EXPECT_EQ(route->GetStartPoint(), Vector3(3, 4, 0));
    EXPECT_EQ(route->GetEndPoint(), Vector3(3, 4, 0));
    EXPECT_EQ(route->Evaluate(0.5f), Vector3(3, 4, 0));
    // There is no point 0 here, so the object's own position is the answer.
    EXPECT_EQ(route->Evaluate(0.5f, 0), Vector3(3, 4, 0));
    EXPECT_EQ(route->GetLookAngle(), 0.0f);
    EXPECT_EQ(route->GetLookAngle(0), 0.0f);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Only <b>0</b> specified!"));
}

}  // namespace
}  // namespace vantor::core
