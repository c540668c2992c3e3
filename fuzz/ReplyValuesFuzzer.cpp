// A server reply's JSON, every value of it read the ways the screens read values. Nothing may fail, and the
// readers must agree: an exact text is the plain text, an id is the integer, and a value put in a URL is
// escaped so that it decodes to exactly its text.
#include "FuzzSupport.h"
#include "net/ServerValue.h"
#include "net/UrlValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>

namespace {

bool isEscapedComponent(const QByteArray &encoded)
{
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~')
            continue;
        if (c != '%' || i + 2 >= encoded.size() ||
            !std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(encoded[i + 2])))
            return false;
        i += 2;
    }
    return true;
}

void readValue(const QJsonValue &value)
{
    const qint64 integer = ServerValue::toInteger(value);
    ServerValue::toDouble(value);
    const QString text = ServerValue::toText(value);
    const QString urlText = ServerValue::toUrlText(value);
    FuzzSupport::require(!urlText.isNull(), "a URL text is never null");
    if (const std::optional<QString> exact = ServerValue::toExactText(value))
        FuzzSupport::require(*exact == text, "an exact text is the plain text");
    if (const std::optional<qint64> id = ServerValue::toId(value))
        FuzzSupport::require(*id == integer, "an id is the integer");

    const QByteArray encoded = UrlValue(value).encoded();
    FuzzSupport::require(QByteArray::fromPercentEncoding(encoded) == urlText.toUtf8(),
                         "a URL value decodes to its text");
    if (text.isNull())
        FuzzSupport::require(encoded == "(null)", "a value without a text is written (null)");
    else
        FuzzSupport::require(isEscapedComponent(encoded), "a URL value is one escaped component");
}

void readAll(const QJsonValue &value)
{
    readValue(value);
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        FuzzSupport::require(ServerValue::at(value, array.size()).isUndefined(), "past the end is none");
        FuzzSupport::require(ServerValue::at(value, -1).isUndefined(), "before the start is none");
        for (qsizetype i = 0; i < array.size(); ++i)
            readAll(ServerValue::at(value, i));
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            readAll(ServerValue::at(value, it.key()));
    } else {
        FuzzSupport::require(ServerValue::at(value, QStringLiteral("Data")).isUndefined(),
                             "a scalar has no keys");
        FuzzSupport::require(ServerValue::at(value, 0).isUndefined(), "a scalar has no elements");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // As a whole reply, and as one value inside an array, so a bare number or text is read too.
    for (const QByteArray &json : {bytes, "[" + bytes + "]"}) {
        const QJsonDocument document = QJsonDocument::fromJson(json);
        readAll(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    }
    return 0;
}
