#pragma once

#include "model/GameFields.h"
#include "model/ServerRecord.h"

#include <QList>
#include <optional>

// One treasure-hunt game as the server describes it (the game lists, a game's information, a created game).
// Each field keeps the server's number or text as sent, or nothing; a record is never changed once made: a
// screen that needs fresher data makes a new one from a new reply.
//
// `CheckCode` is the game's password. It travels with the record (searched games carry it too) but is never
// logged, and shown only to the game's creator, in the creation wizard's summary.
class GameInfo : public ServerRecord
{
public:
    explicit GameInfo(const QJsonValue &json = QJsonValue());

    // One record per object of a games array, in the server's order; anything but an array gives none.
    static QList<GameInfo> listFromJson(const QJsonValue &array);
    // The game a reply's "Data" describes; nullopt when it is not an object.
    static std::optional<GameInfo> fromData(const QJsonValue &data);
    // The games of a reply's "Data" that lists them: a player with none may get no "Data" at all (missing or
    // null), which is an empty list; anything else but an array is no list (nullopt).
    static std::optional<QList<GameInfo>> listFromData(const QJsonValue &data);

    // This game at the stage the server just set, every other field as it is.
    GameInfo withStation(qint64 station) const;
    // This game with the values the game form sets replaced by those saved; the player count and the region,
    // which the form does not set, stay as they are.
    GameInfo withSaved(const GameFields &saved) const;
    // Whether the game holds the values the game form set in `saved`, compared as texts without the spaces
    // around them, which the server may trim.
    bool holdsSaved(const GameFields &saved) const;

    // Whether the record came from a game object at all: a reply without one gives an empty record.
    bool isEmpty() const;
    // Whether the game asks for a password: every game but one whose `CheckCode` is exactly the empty text.
    bool hasPassword() const;

    QString Address() const { return text("Address"); }
    qint64 BCount() const { return number("BCount"); }
    QString CheckCode() const { return text("CheckCode"); }
    QString City() const { return text("City"); }
    QString Country() const { return text("Country"); }
    qint64 CreateUser() const { return number("CreateUser"); }
    QString Creater() const { return text("Creater"); }
    qint64 FieldId() const { return number("FieldId"); }
    QString GameDate() const { return text("GameDate"); }
    qint64 GameId() const { return number("GameId"); }
    QString GameName() const { return text("GameName"); }
    QString GameType() const { return text("GameType"); }
    QString Intro() const { return text("Intro"); }
    qint64 IsLimited() const { return number("IsLimited"); }
    qint64 Lengths() const { return number("Lengths"); }
    qint64 PCount() const { return number("PCount"); }
    qint64 PointCount() const { return number("PointCount"); }
    QString Province() const { return text("Province"); }
    // 1 while the game is being set up, 2 started, 3 ended.
    qint64 Station() const { return number("Station"); }

    friend bool operator==(const GameInfo &a, const GameInfo &b) { return a.fields() == b.fields(); }
};
