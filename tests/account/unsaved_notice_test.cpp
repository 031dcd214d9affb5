// The notice that the profile is not saved yet follows the writes the service has not confirmed.
#include "account_support.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh::test {
namespace {

TEST_F(AccountTest, TheUnsavedNoticeShowsWhileWritesWaitAndGoesWhenTheyAreDone) {
    load({{"objects", {{{"template", "account/unsaved_notice"}, {"name", "UnsavedNotice"}}}}});
    GameObject* notice = scene().find("UnsavedNotice/Notice");
    ASSERT_TRUE(notice);
    frames(2);
    EXPECT_FALSE(notice->activeSelf());

    cloud->database.holding = true;  // the service does not answer
    CloudConnection::reference.child("u1/exp").setInt(5);
    frames(2);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(notice->findChild("Label"));

    cloud->database.release();
    frames(2);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(stored("u1/exp"), 5);
}

}  // namespace
}  // namespace pustosh::test
