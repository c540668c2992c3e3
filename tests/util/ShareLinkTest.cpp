/*
 * Pins down what ShareLink::parse accepts. The cases expect a link only for the share site
 * followed by /Home/show?Type=<type>&Value=<digits>, with addFriend, Game or YuePao as the type
 * and 1 to 18 plain digits as the value. Every near miss listed gives nullopt. The second test
 * feeds the QR code builder's own output back to the parser for each of those types and for
 * several ids.
 */
#include "util/ShareLink.h"

#include "platform/app/BuildSettings.h"
#include "util/CreateQRCode.h"

#include <QList>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The site comes from build settings, so every case follows whatever site the build is configured
// with.
QString site()
{
    return platform::BuildSettings::shareSite();
}

// Only what the builder writes is a share link: anything else, however near, is foreign.
TEST(ShareLinkTest, ParsesOnlyTheBuildersLinks)
{
    struct Case
    {
        const char *name;
        QString text;
        // Rows that leave this empty expect parse to return nullopt.
        std::optional<ShareLink> link{};
    };
    const QString show = site() + "/Home/show?Type=";
    // Apart from the four valid links, each case differs from a valid link in one detail: the
    // site, the path, leading text, a separator, the key, the digits, the type or a trailing part.
    const QList<Case> cases{
        {.name = "friend", .text = show + "addFriend&Value=10086", .link = ShareLink{"addFriend", "10086"}},
        {.name = "game", .text = show + "Game&Value=3001", .link = ShareLink{"Game", "3001"}},
        {.name = "together run", .text = show + "YuePao&Value=7", .link = ShareLink{"YuePao", "7"}},
        {.name = "18 digits",
         .text = show + "addFriend&Value=123456789012345678",
         .link = ShareLink{"addFriend", "123456789012345678"}},
        {.name = "19 digits", .text = show + "addFriend&Value=1234567890123456789"},
        {.name = "another site", .text = "http://example.com/Home/show?Type=addFriend&Value=1"},
        {.name = "another path", .text = site() + "/Home/shows?Type=addFriend&Value=1"},
        {.name = "text before the site", .text = " " + show + "addFriend&Value=1"},
        {.name = "& missing", .text = show + "addFriendValue=1"},
        {.name = "= missing", .text = show + "addFriend&Value1"},
        {.name = "another key", .text = show + "addFriend&Id=1"},
        {.name = "letters in the id", .text = show + "addFriend&Value=12a4"},
        {.name = "negative id", .text = show + "addFriend&Value=-12"},
        {.name = "escaped digits", .text = show + "addFriend&Value=%31%32"},
        {.name = "Chinese", .text = show + "addFriend&Value=十二"},
        {.name = "very long", .text = show + "addFriend&Value=" + QString(100000, u'9')},
        {.name = "empty value", .text = show + "addFriend&Value="},
        {.name = "empty type", .text = show + "&Value=1"},
        {.name = "unknown type", .text = show + "Team&Value=1"},
        {.name = "extra parameters", .text = show + "addFriend&Value=1&From=menu"},
        {.name = "fragment", .text = show + "addFriend&Value=1#top"},
        {.name = "plain text", .text = "你好"},
        {.name = "empty", .text = ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // SCOPED_TRACE names the failing case, since every case runs through this one EXPECT_EQ.
        EXPECT_EQ(ShareLink::parse(test.text), test.link);
    }
}

// What the builder writes for any type and id the app shares reads back as it was made.
TEST(ShareLinkTest, ReadsBackWhatTheBuilderWrites)
{
    const CreateQRCode builder;
    for (const char *type : {"addFriend", "Game", "YuePao"}) {
        // Ids such as 0 and 000123 must come back as the same text, leading zeros included.
        for (const QString &id :
             {QString("1"), QString("0"), QString("000123"), QString("123456789012345678")}) {
            SCOPED_TRACE(QString("%1 %2").arg(type, id).toStdString());
            EXPECT_EQ(ShareLink::parse(builder.qrCodeWithString(type, id)), (ShareLink{type, id}));
        }
    }
    // The qint64 overload must write its number digit for digit, and the parser must read those 16
    // digits back unchanged.
    EXPECT_EQ(ShareLink::parse(builder.qrCodeWithString("addFriend", qint64(9007199254740993))),
              (ShareLink{"addFriend", "9007199254740993"}));
    // Values the builder escapes are no ids: they read back as foreign, never as another id.
    EXPECT_EQ(ShareLink::parse(builder.qrCodeWithString("addFriend", "1&Value=2")), std::nullopt);
    // An empty id reads back as no link, just as the empty-value case above does.
    EXPECT_EQ(ShareLink::parse(builder.qrCodeWithString("addFriend", "")), std::nullopt);
}

} // namespace
