// The picture upload's body and the wait refusal: what the game writes, the services read back.
#include <gtest/gtest.h>

#include "protocol/picture_upload.h"
#include "protocol/web_wait.h"

namespace kavra::protocol::web {
namespace {

TEST(PictureUploadBody, ReadsBackWhateverTheFieldsAndPictureHold) {
    // The picture's own line feeds and the password's form bytes stay where they belong.
    const std::string jpeg("\xFF\xD8\n\nnick=x&pw=y\n\x00\xFF\xD9", 18);
    const std::string body = PictureUploadBody("Вера", "a&b=c %+", jpeg);
    const auto upload = ParsePictureUpload(body);
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->nick, "\xC2\xE5\xF0\xE0");  // Windows-1251, as the account store keeps nicks
    EXPECT_EQ(upload->password, "a&b=c %+");
    EXPECT_EQ(upload->jpeg, jpeg);
    EXPECT_EQ(ParsePictureUpload("nick=Vera&pw=x\n")->jpeg, "");
    for (const std::string& bad :
         {std::string("nick=Vera&pw=x"), std::string("nick=Vera\nJPEG"), std::string("pw=x\nJPEG"),
          std::string("nick=Vera&pw=%zz\nJPEG"), std::string("egfmsschnick=Vera&pw=x\nJPEG"),
          "nick=" + std::string(kMaxPictureFormBytes, 'v') + "&pw=x\nJPEG"})
        EXPECT_FALSE(ParsePictureUpload(bad)) << bad;
}

TEST(WaitRefusal, IsTheUsualRefusalWithTheSecondsLeft) {
    EXPECT_EQ(WaitRefusal("no", std::chrono::milliseconds(1)), "no wait 1");
    EXPECT_EQ(WaitRefusal("error", std::chrono::milliseconds(2001)), "error wait 3");
    EXPECT_EQ(ReplyWaitSeconds("error wait 3"), 3);
    for (const char* other : {"no", "error", "no wait ", "no wait x", "no wait 0", "no wait 3s", "no wait 99999"})
        EXPECT_FALSE(ReplyWaitSeconds(other)) << other;
}

}  // namespace
}  // namespace kavra::protocol::web
