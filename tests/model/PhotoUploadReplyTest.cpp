/*
 * A photo upload is accepted only when "Success" reads 1, as a number or a text, and "Data" is
 * exactly the stored-photo text. A leading space, a missing key or a reply that is no object is
 * rejected.
 */
#include "model/PhotoUploadReply.h"

#include "support/JsonText.h"

#include <gtest/gtest.h>

namespace {

// Accepted only with "Success" reading 1 and the server's own words for a stored photo.
TEST(PhotoUploadReplyTest, AcceptedOnlyWithSuccessAndTheStoredText)
{
    const struct
    {
        const char *reply;
        bool accepted;
    } cases[] = {
        {R"({"Success":1,"Data":"上传成功"})", true},
        {R"({"Success":"1","Data":"上传成功","ErrMsg":""})", true},
        {R"({"Success":0,"Data":"上传成功"})", false},
        {R"({"Success":1,"Data":"上传失败"})", false},
        {R"({"Success":1,"Data":" 上传成功"})", false},
        {R"({"Success":1})", false},
        {R"({"Data":"上传成功"})", false},
        {R"([{"Success":1,"Data":"上传成功"}])", false},
        {R"("上传成功")", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(PhotoUploadReply::fromReply(parsedJson(c.reply)).accepted(), c.accepted);
    }
}

} // namespace
