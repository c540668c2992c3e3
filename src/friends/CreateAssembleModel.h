#pragma once

#include "model/GatheringPlacePick.h"
#include "net/CallOutcome.h"
#include "platform/http/LatestRequest.h"
#include "platform/map/Coordinate.h"
#include "platform/ui/ScreenModel.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

class HttpRequest;
class JijieOrder;

// The gathering-order form without its widgets. It holds the order: a name, a time, a coordinate and an
// address. The name and the address come from text boxes, the day from a date box, the coordinate from the
// place picker (shown as its text "经度:%1  纬度:%2"); the time starts seven days after the moment the form
// was made and is written "yyyy-MM-dd HH:mm" (Gregorian calendar, ASCII digits). A box confirmed empty, or
// with blanks only, keeps the value held before; a picked day keeps the time of day held.
//
// Create checks the name, the time, the coordinate and the address in that order and tells only the first
// that is missing (blanks only count as missing). It then sends the order once, with the fixed region 广东省
// / 深圳市 / 南山区 and participant limits; while it is under way a further create does nothing. Only a reply
// whose "Success" is 1 creates the order: "创建成功", and the name and address are cleared so that the same
// order is not sent twice. A refusal or a request that never left says "集结令创建失败" (the server's message
// only goes to the log) and keeps every value.
//
// When the answer is lost after the order may have arrived, the form says it is checking and reads the first
// page of the orders within checkMarginDegrees of the order's place: an order there with the name, address
// and time sent is this one, and the form goes on as after "创建成功"; without it the form says
// "集结令创建失败" and keeps the values for another try. When that read fails too the player is told that the
// result is unknown, and the values stay.
class CreateAssembleModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // The default time lies this far after the form's making.
    static constexpr qint64 defaultTimeOffsetSeconds = 604800;
    // How far around the order's place the orders are read after a lost answer: about a kilometre.
    static constexpr double checkMarginDegrees = 0.01;

    // The values of an order, in the form's order.
    enum class Field
    {
        Name,
        Time,
        Coordinate,
        Address,
    };
    static constexpr int fieldCount = 4;
    // What a field is called on the form.
    static QString caption(Field field);

    enum BoxTag
    {
        NameBox = 1,
        TimeBox = 2,
        AddressBox = 3,
    };

    // An input box to show: a text box or a date box, its title and its tag; a date box opens on `day`.
    struct InputBox
    {
        int boxTag = 0;
        bool isText = true;
        QString title = {};
        QDate day = {};
    };

    // A box's answer: the button pressed (0 "取消", 1 "确定") and what the box held.
    struct BoxAnswer
    {
        int boxTag = 0;
        int buttonIndex = 0;
        QString text = {};
        QDate day = {};
    };

    // "yyyy-MM-dd HH:mm" in the Gregorian calendar with ASCII digits; empty for an invalid day.
    static QString timeText(QDate day, QTime timeOfDay);

    // `now` sets the default time; an invalid one leaves the time empty until a day is picked.
    CreateAssembleModel(const HttpRequest &server, const QDateTime &now, QObject *parent = nullptr);

    QString name() const { return m_name; }
    QString time() const { return timeText(m_day, m_timeOfDay); }
    std::optional<platform::Coordinate> place() const { return m_place; }
    // The place as the picker shows it; empty before one is picked.
    QString coordinate() const;
    QString address() const { return m_address; }
    QString value(Field field) const;
    // An order is being sent, or checked after its answer was lost.
    bool isCreating() const { return m_createRequest.isPending(); }

    // A tap on the button of that tag: 1 the name box, 2 the date box, 4 the address box; any other opens
    // nothing.
    void assembleCreateBtnClick(int senderTag);
    void answerBox(const BoxAnswer &answer);
    // The coordinate button: the place picker opens, bound to this form.
    void getLatAndLng();
    // The place picker's choice.
    void setCoordinate(platform::Coordinate place);
    void createAssembleBtnClick();
    void back();

signals:
    // A value of the order changed.
    void valuesChanged();
    void openBox(const CreateAssembleModel::InputBox &box);
    void openPlacePicker(const GatheringPlacePick &pick);
    void goBack();

private:
    // The message of the first value missing, or empty when the order is complete.
    QString firstMissing() const;
    // The values of one order as sent.
    struct SentOrder
    {
        QString title;
        platform::Coordinate place;
        QString address;
        QString time;

        bool matches(const JijieOrder &listed) const;
    };

    void send(const SentOrder &order);
    void takeOutcome(CallOutcome::Kind outcome, const SentOrder &order);
    // Reads the orders around the order's place and goes on as they say.
    void check(const SentOrder &order);
    void created();

    const HttpRequest &m_server;
    QString m_name;
    QDate m_day;
    QTime m_timeOfDay;
    std::optional<platform::Coordinate> m_place;
    QString m_address;
    platform::LatestRequest m_createRequest;
};
