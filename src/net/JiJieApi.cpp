/*
 * Four KX_JiJie calls, each assembled as a ServerCall and sent by GET over the shared connection.
 * The caller's context and callbacks are moved straight through. Only AddJiJie is marked
 * changingState. The three lookups search by province, city and district, or by a latitude and
 * longitude box, or fetch one entry by IIDD.
 */
#include "net/JiJieApi.h"

#include "net/ServerCall.h"

namespace {

const QString jiJieController = QStringLiteral("KX_JiJie");

} // namespace

void JiJieApi::createJijieWithTitle(QObject *context, const UrlValue &title, const UrlValue &adrLat,
                                    const UrlValue &adrLng, const UrlValue &adrText,
                                    const UrlValue &adrProvince, const UrlValue &adrCity,
                                    const UrlValue &adrDistrict, const UrlValue &types,
                                    const UrlValue &jjDateTime, const UrlValue &limitSex,
                                    const UrlValue &limitOldFrom, const UrlValue &limitOldTo,
                                    Completed completed, Fail fail, Progress progress) const
{
    // Sends twelve values in a fixed order: Title, ADRLat, ADRLng, ADRText, ADR_Province,
    // ADR_City, ADR_District, Types, JJDateTime, Limit_Sex, Limit_Old_From, Limit_Old_To. The
    // coordinates are UrlValue here, so the caller formats them; unlike AddGamePoints, nothing
    // passes through UrlValue::degrees.
    m_connection.get(context,
                     ServerCall(jiJieController, "AddJiJie")
                         .changingState()
                         .with("Title", title)
                         .with("ADRLat", adrLat)
                         .with("ADRLng", adrLng)
                         .with("ADRText", adrText)
                         .with("ADR_Province", adrProvince)
                         .with("ADR_City", adrCity)
                         .with("ADR_District", adrDistrict)
                         .with("Types", types)
                         .with("JJDateTime", jjDateTime)
                         .with("Limit_Sex", limitSex)
                         .with("Limit_Old_From", limitOldFrom)
                         .with("Limit_Old_To", limitOldTo),
                     std::move(completed), std::move(fail), std::move(progress));
}

void JiJieApi::getJijielingWithProvince(QObject *context, const UrlValue &province, const UrlValue &city,
                                        const UrlValue &district, qint64 pageNo, Completed completed,
                                        Fail fail, Progress progress) const
{
    // The page number is sent as PageNo, whereas the games search uses PageNum.
    m_connection.get(context,
                     ServerCall(jiJieController, "GetJiJieByShengShiQu")
                         .with("Province", province)
                         .with("City", city)
                         .with("District", district)
                         .with("PageNo", pageNo),
                     std::move(completed), std::move(fail), std::move(progress));
}

void JiJieApi::getJijielingWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                      const UrlValue &maxLat, const UrlValue &maxLng, qint64 pageNo,
                                      Completed completed, Fail fail, Progress progress) const
{
    // The box's keys are lower case and are sent in the order minLat, minLng, maxLat, maxLng. The
    // corners are passed exactly as given, with no check that each minimum lies below its maximum.
    m_connection.get(context,
                     ServerCall(jiJieController, "GetJiJieByLatLng")
                         .with("minLat", minLat)
                         .with("minLng", minLng)
                         .with("maxLat", maxLat)
                         .with("maxLng", maxLng)
                         .with("PageNo", pageNo),
                     std::move(completed), std::move(fail), std::move(progress));
}

void JiJieApi::getJijieOrderInfoWithIIDD(QObject *context, const UrlValue &iidd, Completed completed,
                                         Fail fail, Progress progress) const
{
    // One entry is fetched by its IIDD alone.
    m_connection.get(context, ServerCall(jiJieController, "GetJiJieByIIDD").with("IIDD", iidd),
                     std::move(completed), std::move(fail), std::move(progress));
}
