// A window hook that throws inside a batch the frame loop starts: the failure reaches the frame
// loop's log and the queue keeps working.
#include <gtest/gtest.h>

#include "tests/ui/windows/WindowsFixture.h"

using namespace wintest;

TEST_F(WindowsFixture, AHookThrowingInAQueuedBatchIsLoggedAndTheQueueGoesOn) {
    Template<PopP>(false);
    Template<Throwing>(false);
    Template<PopQ>(false);
    Init();
    PopP* p = Fetch<PopP>();
    Throwing* t = Fetch<Throwing>();
    PopQ* q = Fetch<PopQ>();
    p->Show();
    ASSERT_TRUE(manager->IsShowingAnimation());
    EXPECT_NO_THROW(t->Show());  // queued behind P's batch
    EXPECT_NO_THROW(Frames(10));  // P's batch ends; the throwing show starts in a frame
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "hook failed"));
    EXPECT_FALSE(manager->IsShowingAnimation());
    q->Show();
    Settle();
    EXPECT_TRUE(q->IsShown());
    EXPECT_TRUE(p->IsShown());
}
