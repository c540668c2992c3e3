/*
 * Tests image uploads in two parts. UploadImage::form builds a multipart body with a fixed
 * boundary: the text fields in the given order, without "pic", then the image part and the closing
 * boundary. imageWithImageSimple scales a photo to a target width. PostImageRequest posts the form
 * to UploadPhoto with the run id. It calls its Done callback once, after the call returns, with
 * the parsed reply or none, plus a flag telling whether the upload may have reached the server.
 */
#include "services/UploadImage.h"

#include "net/ServerConnection.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonObject>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

using Parameters = UploadImage::Parameters;

// The form's bytes are written out as bytes, so the expectations do not lean on the source file's encoding.
const QByteArray imagePartHead =
    QByteArrayLiteral("--AaB03x\r\n"
                      "Content-Disposition: form-data; name=\"ImageField\"; filename=\"x1234.png\"\r\n"
                      "Content-Type: image/jpeg\r\n\r\n");
// Each text part is the boundary line, the field's disposition, a blank line, the value bytes and
// a CRLF; the whole body is compared byte for byte.
const QByteArray titlePart = QByteArrayLiteral("--AaB03x\r\n"
                                               "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
                                               "IOS"
                                               "\xe4\xb8\x8a\xe4\xbc\xa0\xe7\x85\xa7\xe7\x89\x87"
                                               "\r\n");
const QByteArray contentPart = QByteArrayLiteral("--AaB03x\r\n"
                                                 "Content-Disposition: form-data; name=\"content\"\r\n\r\n"
                                                 "IOS"
                                                 "\xe6\xa0\xa1\xe5\x9b\xad\xe9\x95\xbf\xe8\xb7\x91"
                                                 "\xe4\xb8\x8a\xe4\xbc\xa0\xe7\x85\xa7\xe7\x89\x87"
                                                 "...\r\n");
// The image bytes are followed by a CRLF and the closing boundary with its trailing dashes.
const QByteArray formEnd = QByteArrayLiteral("\r\n--AaB03x--");
// Only a few bytes; the form copies them as they are and never decodes them.
const QByteArray fakeJpeg = QByteArrayLiteral("\xff\xd8\xff");

const std::pair<QString, QString> title{QStringLiteral("title"), QStringLiteral("IOS上传照片")};
const std::pair<QString, QString> content{QStringLiteral("content"),
                                          QStringLiteral("IOS校园长跑上传照片...")};
const Parameters schoolParameters{title, content};

TEST(UploadImageFormTest, SchoolFieldsGiveTheExactBody)
{
    const platform::MultipartForm form = UploadImage::form(fakeJpeg, schoolParameters);
    EXPECT_EQ(form.body(), titlePart + contentPart + imagePartHead + fakeJpeg + formEnd);
    // The total length is pinned as well, so any extra or missing byte shows up even where the
    // concatenation looks alike.
    EXPECT_EQ(form.body().size(), 293);
    EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=AaB03x");
}

TEST(UploadImageFormTest, FieldsGoInTheGivenOrderWithoutPic)
{
    const std::pair<QString, QString> pic{QStringLiteral("pic"), QStringLiteral("x")};
    const struct
    {
        Parameters parameters;
        QByteArray textBeforeImage;
    } rows[] = {
        {{}, QByteArray()},
        {{content, title}, contentPart + titlePart},
        {{pic}, QByteArray()},
        {{title, pic, content}, titlePart + contentPart},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.parameters.size());
        EXPECT_EQ(UploadImage::form(fakeJpeg, row.parameters).body(),
                  row.textBeforeImage + imagePartHead + fakeJpeg + formEnd);
    }
}

// Height is the source height times target width over source width, truncated: 4000 × 200 / 3000 =
// 266.67 becomes 266, and 1 × 200 / 201 = 0.995 becomes 0, which gives a null image.
TEST(UploadImageTest, ScalesToTheWidthKeepingProportions)
{
    const struct
    {
        QSize image;
        QSize target;
        QSize expected; // empty: a null image
    } rows[] = {
        {{1000, 750}, {200, 0}, {200, 150}},
        {{3000, 4000}, {200, 0}, {200, 266}},   // 266.67 truncated
        {{3000, 4000}, {200, 999}, {200, 266}}, // the target's height is not used
        {{1, 1}, {200, 0}, {200, 200}},
        {{201, 1}, {200, 0}, {}}, // 0.995 high
        {{0, 0}, {200, 0}, {}},
        {{100, 100}, {0, 0}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(row.image.width()).arg(row.image.height()).toStdString());
        QImage image;
        if (!row.image.isEmpty()) {
            image = QImage(row.image, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            // The source has a device pixel ratio of 2 and the result must have 1.0, so the
            // expected sizes are plain pixels.
            image.setDevicePixelRatio(2);
        }
        const QImage scaled = UploadImage::imageWithImageSimple(image, row.target);
        if (row.expected.isEmpty()) {
            EXPECT_TRUE(scaled.isNull());
        } else {
            EXPECT_EQ(scaled.size(), row.expected);
            EXPECT_EQ(scaled.devicePixelRatio(), 1.0);
        }
    }
}

// Reads the uploaded bytes back as a JPEG to check the size of the image that was sent.
QImage decoded(const QByteArray &jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "JPEG");
    return reader.read();
}

// Everything one upload reported.
struct Outcome
{
    // Counting calls catches a callback that is called twice or never.
    int calls = 0;
    std::optional<PhotoUploadReply> reply;
    bool unconfirmed = false;

    UploadImage::Done done()
    {
        return [this](std::optional<PhotoUploadReply> value, bool mayHaveArrived) {
            reply = std::move(value);
            unconfirmed = mayHaveArrived;
            ++calls;
        };
    }
};

class UploadImageRequestTest : public ::testing::Test
{
protected:
    // The school run's upload of the photo for run 9001, token "TK".
    static void post(QObject *context, const QString &baseUrl, const QImage &photo, UploadImage::Done done)
    {
        // The token "TK" becomes the path segment in /api/TK/.
        const ServerConnection connection(baseUrl, [] { return QJsonValue(QStringLiteral("TK")); });
        UploadImage::PostImageRequest(context, RunsApi(connection), 9001, photo, schoolParameters,
                                      std::move(done));
    }

    Outcome upload(const QImage &photo, const QString &baseUrl)
    {
        Outcome outcome;
        post(&context, baseUrl, photo, outcome.done());
        // The callback must not run during the call; the test waits for it, then checks it came
        // exactly once.
        EXPECT_EQ(outcome.calls, 0) << "the upload must not finish inside the call";
        EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    static QImage photo()
    {
        // 300 × 450 scaled to a width of 200 gives 200 × 300, the size decoded from the upload.
        QImage image(300, 450, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return UploadImage::imageWithImageSimple(image, QSize(200, 0));
    }

    FakeServer server;
    QObject context;
};

TEST_F(UploadImageRequestTest, ServerReceivesTheFormWithTheJpeg)
{
    server.replyJson("POST", "/api/*/KX_Runs/UploadPhoto", R"({"Success":1,"Data":"上传成功","ErrMsg":""})");
    const Outcome outcome = upload(photo(), server.baseUrl());

    ASSERT_TRUE(outcome.reply);
    EXPECT_TRUE(outcome.reply->accepted());
    const QList<FakeServer::Request> requests = server.receivedRequests();
    ASSERT_EQ(requests.size(), 1);
    const FakeServer::Request &request = requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/TK/KX_Runs/UploadPhoto?RunId=9001");
    EXPECT_EQ(request.contentType(), "multipart/form-data; boundary=AaB03x");
    // The Content-Length header matches the body that actually arrived.
    EXPECT_EQ(request.header("Content-Length"), QByteArray::number(request.body.size()));
    const QByteArray head = titlePart + contentPart + imagePartHead;
    ASSERT_TRUE(request.body.startsWith(head));
    ASSERT_TRUE(request.body.endsWith(formEnd));
    // The image bytes are what lies between the text parts and formEnd. They must equal jpegData
    // of the same photo built again, so the encoding must give the same bytes each time.
    const QByteArray jpeg =
        request.body.sliced(head.size(), request.body.size() - head.size() - formEnd.size());
    EXPECT_EQ(jpeg, UploadImage::jpegData(photo()));
    EXPECT_EQ(decoded(jpeg).size(), QSize(200, 300));
}

TEST_F(UploadImageRequestTest, AnyTwoHundredJsonIsTheReplyAndAllElseNone)
{
    const QByteArray accepted = R"({"Success":1,"Data":"上传成功","ErrMsg":""})";
    const struct
    {
        const char *name;
        FakeServer::Reply reply;
        bool answered;
        bool accepted = false;
    } rows[] = {
        {"json", {200, "application/json", accepted}, true, true},
        {"refused by the server", {200, "application/json", R"({"Success":0,"ErrMsg":"no"})"}, true, false},
        {"json named as a web page", {200, "text/html", accepted}, true, true},
        {"json sent as bytes", {200, "application/octet-stream", accepted}, true, true},
        {"json with a server error", {500, "application/json", accepted}, false},
        {"a web page", {200, "text/html", "<html><body>ok</body></html>"}, false},
        {"an empty body", {200, "application/json", ""}, false},
        {"closed without an answer", {.delayMs = 50, .closeWithoutAnswer = true}, false},
        {"closed mid-answer", {.body = accepted, .cutAfterBytes = 8}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("POST", "/api/*/KX_Runs/UploadPhoto", row.reply);
        const Outcome outcome = upload(photo(), server.baseUrl());
        EXPECT_EQ(outcome.reply.has_value(), row.answered);
        // Whatever the server did with it, only an answer settles it.
        EXPECT_EQ(outcome.unconfirmed, !row.answered);
        if (row.answered)
            EXPECT_EQ(outcome.reply->accepted(), row.accepted);
    }
}

TEST_F(UploadImageRequestTest, NoServerGivesNoneThatSurelyNeverArrived)
{
    // The port is taken from a listener that is then closed, so the connection is refused; nothing
    // was sent, so the upload surely never arrived.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const Outcome outcome = upload(photo(), baseUrl);
    EXPECT_FALSE(outcome.reply);
    EXPECT_FALSE(outcome.unconfirmed) << "nothing left without a connection";
}

TEST_F(UploadImageRequestTest, ContextGoneMidUploadCallsNothing)
{
    FakeServer::Reply slow = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", "上传成功"}});
    // The 300 ms delay keeps the request in flight while its context is deleted.
    slow.delayMs = 300;
    server.reply("POST", "/api/*/KX_Runs/UploadPhoto", slow);
    auto *doomed = new QObject;
    Outcome dropped;
    post(doomed, server.baseUrl(), photo(), dropped.done());
    ASSERT_TRUE(server.waitForRequests(1));
    delete doomed;

    // The control upload keeps events running afterwards, so a stray call on the dropped Outcome
    // would show up.
    const Outcome control = upload(photo(), server.baseUrl());
    EXPECT_TRUE(control.reply);
    EXPECT_EQ(dropped.calls, 0);
}

} // namespace
