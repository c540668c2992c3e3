/*
 * Tests the bytes MultipartForm writes and how it picks a boundary. The first test pins the exact
 * body with the default boundary AaB03x: each part is a delimiter line, headers, a blank line and
 * its content, and a closing delimiter ends the body even when there are no parts. The second test
 * fills forms with content that contains the delimiter. With a seeded generator, it expects a
 * boundary made of the base plus 16 letters or digits that the body, the content type and the
 * delimiter count all agree on.
 */
#include "platform/http/MultipartForm.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using platform::MultipartForm;

namespace {

TEST(MultipartFormTest, PartsInOrderThenTheClosingLine)
{
    MultipartForm form;
    form.addField(QStringLiteral("a"), QStringLiteral("1"));
    form.addFile(QStringLiteral("f"), QStringLiteral("n.txt"), "text/plain", "xyz");
    // Each part's content ends with CRLF before the next delimiter, while the closing line has no
    // trailing CRLF.
    EXPECT_EQ(form.body(), "--AaB03x\r\n"
                           "Content-Disposition: form-data; name=\"a\"\r\n\r\n"
                           "1\r\n"
                           "--AaB03x\r\n"
                           "Content-Disposition: form-data; name=\"f\"; filename=\"n.txt\"\r\n"
                           "Content-Type: text/plain\r\n\r\n"
                           "xyz\r\n"
                           "--AaB03x--");
    EXPECT_EQ(MultipartForm().body(), "--AaB03x--");
}

// The boundary's delimiter turning up in any part, its headers or its content, early or late.
TEST(MultipartFormTest, BoundaryFoundInAPartIsReplacedByAFreshOne)
{
    const struct
    {
        const char *name;
        std::function<void(MultipartForm &)> fill;
    } rows[] = {
        {"in a field's value",
         [](MultipartForm &form) { form.addField(QStringLiteral("a"), QStringLiteral("x--AaB03xy")); }},
        {"in a file's bytes",
         [](MultipartForm &form) {
             form.addField(QStringLiteral("a"), QStringLiteral("1"));
             form.addFile(QStringLiteral("f"), QStringLiteral("n.jpg"), "image/jpeg",
                          QByteArray("\xff\xd8\r\n--AaB03x--\xff\xd9"));
         }},
        {"in a name",
         [](MultipartForm &form) { form.addField(QStringLiteral("--AaB03x"), QStringLiteral("1")); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The fixed seed 7 gives the same fresh boundary on every run; only its shape is checked
        // below.
        QRandomGenerator random(7);
        MultipartForm form("AaB03x", &random);
        row.fill(form);

        // Read after the parts are added, since adding content that holds the delimiter changes
        // the boundary.
        const QByteArray boundary = form.boundary();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^AaB03x[A-Za-z0-9]{16}$"))
                        .match(QString::fromLatin1(boundary))
                        .hasMatch())
            << boundary.constData();
        EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=" + boundary);
        const QByteArray body = form.body();
        EXPECT_TRUE(body.startsWith("--" + boundary + "\r\n"));
        EXPECT_TRUE(body.endsWith("\r\n--" + boundary + "--"));
        // Every delimiter line in the body is one the form wrote: one per part and the closing one.
        EXPECT_EQ(body.count("--" + boundary), body.count("Content-Disposition") + 1);
    }
}

} // namespace
