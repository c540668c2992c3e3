/*
 * Holds a gathering order's values for a form that has no widgets of its own. Taps and box answers
 * come in through assembleCreateBtnClick, answerBox and setCoordinate; each accepted change goes
 * out as valuesChanged, and boxes or the place picker are requested through signals.
 * createAssembleBtnClick validates with firstMissing, copies the values into a SentOrder and hands
 * it to send. The reply reaches takeOutcome, which either finishes or, for an unknown outcome,
 * passes the same SentOrder to check, which looks for it in the server's list. m_createRequest
 * covers both requests, so isCreating is true while either is under way.
 */
#include "friends/CreateAssembleModel.h"

#include "model/JijieOrder.h"
#include "net/HttpRequest.h"
#include "net/ServerReply.h"

#include <QCalendar>
#include <QLocale>
#include <algorithm>

namespace {

const QString createdText = QStringLiteral("创建成功");
const QString createFailedText = QStringLiteral("集结令创建失败");

// A value confirmed in a text box; blanks only count as nothing.
bool isBlank(const QString &text)
{
    // Trimmed, so a text of spaces or tabs only is blank.
    return text.trimmed().isEmpty();
}

} // namespace

CreateAssembleModel::CreateAssembleModel(const HttpRequest &server, const QDateTime &now, QObject *parent)
    : ScreenModel(parent), m_server(server)
{
    // With an invalid now the sum is invalid too, so m_day becomes an invalid date and time()
    // stays empty until a day is picked; the time of day then falls back to midnight.
    const QDateTime defaultTime = now.addSecs(defaultTimeOffsetSeconds);
    m_day = defaultTime.date();
    m_timeOfDay = defaultTime.isValid() ? defaultTime.time() : QTime(0, 0);
}

QString CreateAssembleModel::timeText(QDate day, QTime timeOfDay)
{
    if (!day.isValid())
        return {};
    // The C locale gives ASCII digits whatever the system locale is, and the explicit Gregorian
    // calendar keeps the date from following another system calendar; both parts are zero-padded,
    // so a usual day gives 16 characters.
    const QLocale c = QLocale::c();
    return c.toString(day, QStringLiteral("yyyy-MM-dd"), QCalendar(QCalendar::System::Gregorian)) +
           QLatin1Char(' ') + c.toString(timeOfDay, QStringLiteral("HH:mm"));
}

QString CreateAssembleModel::coordinate() const
{
    // Empty until setCoordinate has stored a place.
    return m_place ? GatheringPlacePick::placeText(*m_place) : QString();
}

QString CreateAssembleModel::caption(Field field)
{
    switch (field) {
    case Field::Name:
        return QStringLiteral("集结名称");
    case Field::Time:
        return QStringLiteral("集结时间");
    case Field::Coordinate:
        return QStringLiteral("集结坐标");
    case Field::Address:
        return QStringLiteral("集结地址");
    }
    // Reached only for a value cast from outside the enum.
    return {};
}

QString CreateAssembleModel::value(Field field) const
{
    switch (field) {
    case Field::Name:
        return name();
    case Field::Time:
        return time();
    case Field::Coordinate:
        return coordinate();
    case Field::Address:
        return address();
    }
    // As in caption, a number outside Field gives an empty text.
    return {};
}

// Boxes

void CreateAssembleModel::assembleCreateBtnClick(int senderTag)
{
    // These are the row buttons' tags, not box tags: button 4 opens the address box, whose tag is
    // 3, and the coordinate row never comes through here.
    switch (senderTag) {
    case 1:
        emit openBox({.boxTag = NameBox, .isText = true, .title = QStringLiteral("集结名称")});
        break;
    case 2:
        // The date box opens on the held day, or on today when none is held, as after an invalid
        // now.
        emit openBox({.boxTag = TimeBox,
                      .isText = false,
                      .title = QStringLiteral("请选择集结令举行时间"),
                      .day = m_day.isValid() ? m_day : QDate::currentDate()});
        break;
    case 4:
        emit openBox({.boxTag = AddressBox, .isText = true, .title = QStringLiteral("集结地址")});
        break;
    default:
        break;
    }
}

void CreateAssembleModel::answerBox(const BoxAnswer &answer)
{
    // Only 确定 (index 1) changes anything; any other button leaves every value and emits nothing.
    if (answer.buttonIndex != 1)
        return;
    // Each case returns early on an unusable answer, so valuesChanged is emitted only when a value
    // was actually taken; an unknown tag is ignored.
    switch (answer.boxTag) {
    case NameBox:
        if (isBlank(answer.text))
            return;
        m_name = answer.text;
        break;
    case TimeBox:
        if (!answer.day.isValid())
            return;
        // Only the day is replaced; m_timeOfDay keeps its earlier value.
        m_day = answer.day;
        break;
    case AddressBox:
        if (isBlank(answer.text))
            return;
        m_address = answer.text;
        break;
    default:
        return;
    }
    emit valuesChanged();
}

void CreateAssembleModel::getLatAndLng()
{
    // The block captures this, so the picked place is written straight into this model through
    // setCoordinate.
    emit openPlacePicker(
        {.receiver = this, .block = [this](platform::Coordinate place) { setCoordinate(place); }});
}

void CreateAssembleModel::setCoordinate(platform::Coordinate place)
{
    // Picking the same place again emits nothing.
    if (m_place == place)
        return;
    m_place = place;
    emit valuesChanged();
}

// Create

QString CreateAssembleModel::firstMissing() const
{
    // The order of these checks is the order of the messages: with both name and address blank,
    // only the name's message is given.
    if (isBlank(m_name))
        return QStringLiteral("集结令名称不能为空!");
    // time() is empty only when m_day is invalid.
    if (time().isEmpty())
        return QStringLiteral("时间不能为空!");
    if (!m_place)
        return QStringLiteral("坐标不能为空!");
    if (isBlank(m_address))
        return QStringLiteral("地点不能为空!");
    return {};
}

void CreateAssembleModel::createAssembleBtnClick()
{
    // A second tap while a create or its check is pending is dropped, so one order is not sent
    // twice at once.
    if (isCreating())
        return;
    const QString missing = firstMissing();
    if (!missing.isEmpty()) {
        tell(QStringLiteral("温馨提示"), missing, platform::Prompt::Closing::CancelOrOk);
        return;
    }
    // The values are copied here, so later edits to the form do not change what a lost answer is
    // checked against; m_place holds a value because firstMissing returned empty.
    send({.title = m_name, .place = *m_place, .address = m_address, .time = time()});
}

bool CreateAssembleModel::SentOrder::matches(const JijieOrder &listed) const
{
    // Compares exactly the texts sent; the place is not compared, since check only lists orders
    // near it.
    return listed.Title() == title && listed.ADRText() == address && listed.JJDateTime() == time;
}

void CreateAssembleModel::send(const SentOrder &order)
{
    // The context ties both callbacks to this request; each one calls finish with it before acting
    // on the result.
    QObject *context = m_createRequest.start();
    setLoading(true);
    // The region texts and the three trailing numbers are sent as fixed strings, whatever the form
    // holds.
    m_server.jiJie().createJijieWithTitle(
        context, order.title, UrlValue::degrees(order.place.latitude),
        UrlValue::degrees(order.place.longitude), order.address, QStringLiteral("广东省"),
        QStringLiteral("深圳市"), QStringLiteral("南山区"), QString(), order.time, QStringLiteral("1"),
        QStringLiteral("0"), QStringLiteral("100"),
        [this, context, order](const ServerReply &reply) {
            m_createRequest.finish(context);
            takeOutcome(CallOutcome::of(reply, "AddJiJie"), order);
        },
        [this, context, order](const platform::HttpError &error) {
            m_createRequest.finish(context);
            takeOutcome(CallOutcome::of(error), order);
        });
}

void CreateAssembleModel::takeOutcome(CallOutcome::Kind outcome, const SentOrder &order)
{
    // An unknown outcome keeps the loading state on and goes to check with the same values; check
    // sets its own checking text.
    if (outcome == CallOutcome::Kind::Unknown)
        return check(order);
    // Any known outcome ends the loading state first, so the prompt is shown with it cleared.
    setLoading(false);
    if (outcome == CallOutcome::Kind::Done)
        created();
    else
        tell(QString(), createFailedText, platform::Prompt::Closing::CancelOrOk);
}

void CreateAssembleModel::check(const SentOrder &order)
{
    // The area is a square of checkMarginDegrees each way: a place at latitude 22.5 is looked for
    // between 22.49 and 22.51, and the longitude likewise; 1 asks for the first page only.
    const double latitude = order.place.latitude;
    const double longitude = order.place.longitude;
    QObject *context = m_createRequest.start();
    setLoading(true, CallOutcome::checkingText);
    m_server.jiJie().getJijielingWithMinLat(
        context, UrlValue::degrees(latitude - checkMarginDegrees),
        UrlValue::degrees(longitude - checkMarginDegrees), UrlValue::degrees(latitude + checkMarginDegrees),
        UrlValue::degrees(longitude + checkMarginDegrees), 1,
        [this, context, order](const ServerReply &reply) {
            m_createRequest.finish(context);
            setLoading(false);
            // A reply whose data cannot be read as a list leaves the result unknown rather than
            // failed, and the values stay.
            const std::optional<QList<JijieOrder>> orders = JijieOrder::listFromData(reply.data());
            if (!orders)
                return tell(QString(), CallOutcome::uncheckedText, platform::Prompt::Closing::CancelOrOk);
            // A single listed order with the same name, address and time counts as this one having
            // arrived.
            if (std::any_of(orders->cbegin(), orders->cend(),
                            [&](const JijieOrder &listed) { return order.matches(listed); }))
                created();
            else
                tell(QString(), createFailedText, platform::Prompt::Closing::CancelOrOk);
        },
        [this, context](const platform::HttpError &) {
            // A failed read also leaves the result unknown; no further request is made.
            m_createRequest.finish(context);
            setLoading(false);
            tell(QString(), CallOutcome::uncheckedText, platform::Prompt::Closing::CancelOrOk);
        });
}

void CreateAssembleModel::created()
{
    // Only the name and the address are cleared; the day, time of day and place stay, and
    // firstMissing refuses a repeat until the name is filled again.
    m_name.clear();
    m_address.clear();
    emit valuesChanged();
    tell(QString(), createdText, platform::Prompt::Closing::CancelOrOk);
}

void CreateAssembleModel::back()
{
    // Leaving is the view's task; the model only emits goBack.
    emit goBack();
}
