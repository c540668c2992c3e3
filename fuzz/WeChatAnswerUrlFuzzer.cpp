// Any URL opened under the app's scheme, as any other app on the phone may open one, read as a WeChat answer.
// An accepted answer holds only what the strict format allows, and writing it out again gives a URL that
// reads back as the same answer.
#include "FuzzSupport.h"
#include "platform/wechat/WeChatAnswerUrl.h"
#include "platform/wechat/WeChatAuthResponse.h"
#include "platform/wechat/WeChatShareResponse.h"

#include <QRegularExpression>

using platform::WeChatAnswerUrl;
using platform::WeChatAuthResponse;
using platform::WeChatResponse;
using platform::WeChatShareResponse;

namespace {

// The app's scheme as resources/Info.json gives it; the seeds are written under it.
const QString scheme = QStringLiteral("wx0000000000000000");

bool isToken(const QString &text)
{
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return token.match(text).hasMatch();
}

void requireReadsBackTheSame(const WeChatResponse &response)
{
    if (const auto *auth = dynamic_cast<const WeChatAuthResponse *>(&response)) {
        const bool approved = auth->errorCode() == WeChatResponse::success;
        FuzzSupport::require(approved ? isToken(auth->code()) : auth->code().isEmpty(),
                             "an approval carries a code and a refusal none");
        FuzzSupport::require(auth->state().isEmpty() || isToken(auth->state()), "a state is a token");
        const QUrl again = approved ? WeChatAnswerUrl::approvedAuth(scheme, auth->code(), auth->state())
                                    : WeChatAnswerUrl::refusedAuth(scheme, auth->errorCode(), auth->state());
        const auto reread = WeChatAnswerUrl::parse(again, scheme);
        const auto *authAgain = dynamic_cast<const WeChatAuthResponse *>(reread.get());
        FuzzSupport::require(authAgain && authAgain->errorCode() == auth->errorCode() &&
                                 authAgain->code() == auth->code() && authAgain->state() == auth->state(),
                             "an authorisation answer reads back the same");
        return;
    }
    FuzzSupport::require(dynamic_cast<const WeChatShareResponse *>(&response), "an answer is auth or share");
    const auto reread = WeChatAnswerUrl::parse(WeChatAnswerUrl::share(scheme, response.errorCode()), scheme);
    FuzzSupport::require(dynamic_cast<const WeChatShareResponse *>(reread.get()) &&
                             reread->errorCode() == response.errorCode(),
                         "a share answer reads back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QUrl::ParsingMode mode : {QUrl::TolerantMode, QUrl::StrictMode}) {
        if (const auto response = WeChatAnswerUrl::parse(QUrl(text, mode), scheme))
            requireReadsBackTheSame(*response);
    }
    return 0;
}
