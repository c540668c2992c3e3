/*
 * Tests parsing and building of answer URLs. parse takes a URL and the app's scheme and returns
 * one of three results. It can be an auth response with a code and optional state, or with an
 * error code and optional state. It can be a share response with an error code. Otherwise it is
 * null. The cases set the required shape, and the second test checks that URLs made by the
 * builders read back through parse.
 */
#include "platform/wechat/WeChatAnswerUrl.h"

#include "platform/wechat/WeChatAuthResponse.h"
#include "platform/wechat/WeChatShareResponse.h"

#include <gtest/gtest.h>

using platform::WeChatAnswerUrl;
using platform::WeChatAuthResponse;
using platform::WeChatResponse;
using platform::WeChatShareResponse;

namespace {

const QString answerScheme = "wxtest";

// Rejected means parse must return null, and no fields are checked.
enum class Kind
{
    Rejected,
    Auth,
    Share
};

// The defaults let share and rejected cases leave out the code and state.
struct Case
{
    const char *url;
    Kind kind;
    int errorCode = 0;
    const char *code = "";
    const char *state = "";
};

TEST(WeChatAnswerUrlTest, ParsesWeChatAnswersStrictly)
{
    // Each accepted case names its fields. The scheme matches regardless of case, and parameter
    // order does not matter. Rejections cover a missing code, an errCode of 0, a code sent with an
    // error, a non-numeric or int-overflowing errCode, any percent-encoding in the code or state,
    // and a state sent on a share.
    const Case cases[] = {
        {"wxtest://oauth?code=0a1B2c&state=s-1_x", Kind::Auth, 0, "0a1B2c", "s-1_x"},
        {"WXTEST://oauth?state=abc&code=xyz", Kind::Auth, 0, "xyz", "abc"},
        {"wxtest://oauth?code=xyz", Kind::Auth, 0, "xyz", ""},
        {"wxtest://oauth?errCode=-4&state=abc", Kind::Auth, -4, "", "abc"},
        {"wxtest://oauth?errCode=-2", Kind::Auth, -2, "", ""},
        {"wxtest://share?errCode=0", Kind::Share, 0},
        {"wxtest://share?errCode=-2", Kind::Share, -2},
        {"wxtest://share?errCode=5", Kind::Share, 5},
        // Not this app's scheme, not a known answer, or not in the answer's form.
        {"other://oauth?code=xyz&state=abc", Kind::Rejected},
        {"wxtest2://oauth?code=xyz", Kind::Rejected},
        {"wxtest://login?code=xyz", Kind::Rejected},
        {"wxtest:oauth?code=xyz", Kind::Rejected},
        {"wxtest://oauth/x?code=xyz", Kind::Rejected},
        {"wxtest://oauth?code=xyz#frag", Kind::Rejected},
        {"wxtest://me@oauth?code=xyz", Kind::Rejected},
        {"wxtest://oauth:80?code=xyz", Kind::Rejected},
        {"", Kind::Rejected},
        // Parameters: known ones only, each once, with a value.
        {"wxtest://oauth?code=xyz&state=abc&next=1", Kind::Rejected},
        {"wxtest://oauth?code=xyz&code=abc", Kind::Rejected},
        {"wxtest://oauth?code=&state=abc", Kind::Rejected},
        {"wxtest://oauth?code", Kind::Rejected},
        {"wxtest://oauth", Kind::Rejected},
        {"wxtest://oauth?state=abc", Kind::Rejected},
        {"wxtest://oauth?errCode=0&state=abc", Kind::Rejected},
        {"wxtest://oauth?errCode=-4&code=xyz", Kind::Rejected},
        {"wxtest://oauth?errCode=x&state=abc", Kind::Rejected},
        {"wxtest://oauth?code=a%26b%3Dc&state=abc", Kind::Rejected},
        {"wxtest://oauth?code=xyz&state=%E4%B8%AD", Kind::Rejected},
        {"wxtest://share", Kind::Rejected},
        {"wxtest://share?errCode=0&state=abc", Kind::Rejected},
        {"wxtest://share?errCode=99999999999", Kind::Rejected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        // parse returns an owning pointer, so nothing leaks when a case continues early.
        const std::unique_ptr<WeChatResponse> response = WeChatAnswerUrl::parse(QUrl(c.url), answerScheme);
        if (c.kind == Kind::Rejected) {
            EXPECT_EQ(response, nullptr);
            continue;
        }
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->errorCode(), c.errorCode);
        // A share has no code or state, so its type is the only other check.
        if (c.kind == Kind::Share) {
            EXPECT_NE(dynamic_cast<WeChatShareResponse *>(response.get()), nullptr);
            continue;
        }
        const auto *auth = dynamic_cast<WeChatAuthResponse *>(response.get());
        ASSERT_NE(auth, nullptr);
        EXPECT_EQ(auth->code(), c.code);
        EXPECT_EQ(auth->state(), c.state);
    }
}

TEST(WeChatAnswerUrlTest, BuiltAnswersReadBack)
{
    // Building and then parsing returns the same code and state.
    const auto approved =
        WeChatAnswerUrl::parse(WeChatAnswerUrl::approvedAuth(answerScheme, "C0de", "St4te"), answerScheme);
    const auto *auth = dynamic_cast<WeChatAuthResponse *>(approved.get());
    ASSERT_NE(auth, nullptr);
    EXPECT_EQ(auth->errorCode(), 0);
    EXPECT_EQ(auth->code(), "C0de");
    EXPECT_EQ(auth->state(), "St4te");

    const auto denied =
        WeChatAnswerUrl::parse(WeChatAnswerUrl::refusedAuth(answerScheme, -4, ""), answerScheme);
    const auto *refusal = dynamic_cast<WeChatAuthResponse *>(denied.get());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->errorCode(), -4);
    EXPECT_TRUE(refusal->code().isEmpty());
    EXPECT_TRUE(refusal->state().isEmpty());

    const auto shared = WeChatAnswerUrl::parse(WeChatAnswerUrl::share(answerScheme, -2), answerScheme);
    ASSERT_NE(dynamic_cast<WeChatShareResponse *>(shared.get()), nullptr);
    EXPECT_EQ(shared->errorCode(), -2);
    // A URL built for one scheme is refused when parsed against another.
    EXPECT_EQ(WeChatAnswerUrl::parse(WeChatAnswerUrl::share(answerScheme, 0), "otherscheme"), nullptr);
}

} // namespace
