// The share links players pass each other as QR codes, built from a type and a value of any text (ids and
// names come from the server). Read back as the share site reads them, the link stays on the site's page,
// is a valid URL and carries the two exactly, as UTF-8, whatever characters they hold.
#include "FuzzSupport.h"
#include "platform/app/BuildSettings.h"
#include "util/CreateQRCode.h"

#include <QUrl>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The UTF-8 bytes of a query item's value, when the item is "<name>=<value>".
QByteArray decodedItem(const QString &item, const QString &name)
{
    FuzzSupport::require(item.startsWith(name + u'='), "the items come in order, under their names");
    return QByteArray::fromPercentEncoding(item.mid(name.size() + 1).toLatin1());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString type = QString::fromStdString(input.ConsumeRandomLengthString());
    const QString value = QString::fromStdString(input.ConsumeRemainingBytesAsString());

    const QString link = CreateQRCode().qrCodeWithString(type, value);
    const QString page = platform::BuildSettings::shareSite() + QStringLiteral("/Home/show?");
    FuzzSupport::require(link.startsWith(page), "the link is on the share site's page");
    FuzzSupport::require(QUrl(link, QUrl::StrictMode).isValid(), "the link is a valid URL");

    const QStringList items = link.mid(page.size()).split(u'&');
    FuzzSupport::require(items.size() == 2, "two query items");
    FuzzSupport::require(decodedItem(items[0], QStringLiteral("Type")) == type.toUtf8(),
                         "the type comes whole");
    FuzzSupport::require(decodedItem(items[1], QStringLiteral("Value")) == value.toUtf8(),
                         "the value comes whole");
    return 0;
}
