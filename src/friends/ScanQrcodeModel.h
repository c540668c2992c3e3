#pragma once

#include "model/PlayerCard.h"
#include "platform/media/PickedPhoto.h"
#include "platform/ui/ScreenModel.h"

#include <QString>

class HttpRequest;
class PlayerState;
class QTimer;
class ServerReply;

// The QR scanner without its widgets: the moving scan line, the torch's label, and what a scanned text opens.
//
// Reading starts with the screen: the line runs down from the frame's top to lineTurn points below it and
// back, 2 points a tick every lineInterval seconds, while the camera looks for a code. The first text read,
// from the camera or from a picture, latches: reading stops (the camera and the line with it) and later texts
// are ignored. A text that is no share link of this app (ShareLink) is foreign: an alert titled
// "该二维码不是洛弥运动二维码" with the text, capped at foreignTextLimit characters, whose "取消" closes the
// scanner. An "addFriend" link asks for that player's statistics and opens their card, its add button hidden
// for a friend or the player themselves (PlayerState::isSelfOrFriend); a reply without "Data" or a failure is
// told and the scanner stays. A "Game" or "YuePao" link is told to be no friend's code. Without a camera, or
// when it fails, the screen says so and a code may be read from a picture instead; a picture without a code,
// or one too large to read, is told ("图片过大，无法读取") and reading goes on.
class ScanQrcodeModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static constexpr double lineInterval = 0.015;
    // How far below the frame's top the line turns, in points on every screen.
    static constexpr int lineTurn = 300;
    static constexpr int foreignTextLimit = 200;
    static constexpr int foreignPromptTag = 1;

    ScanQrcodeModel(const HttpRequest &server, const PlayerState &player, QObject *parent = nullptr);

    bool isReading() const { return m_reading; }
    bool isLineMoving() const;
    // The line's distance below the frame's top, in points.
    int lineOffset() const { return 2 * m_num; }
    bool isTorchOn() const { return m_torchOn; }
    // The torch button's label: "关闭" while it is on, else "照明".
    QString lightTitle() const;
    // What the screen says in place of the camera's picture; empty while the camera works.
    QString cameraNote() const { return m_cameraNote; }

    // Starts the line; the screen starts the camera when `hasCamera`, else says there is none.
    void startReading(bool hasCamera);
    // One step of the line.
    void scanAnimation();
    // The torch button.
    void openSystemLightButtonClick();
    // The cancel button.
    void cancelButtonClick();
    // A text read by the camera or from a picture.
    void reportScanResult(const QString &text);
    // The camera stopped with this error.
    void cameraFailed(const QString &error);
    // What the picker gave in place of the camera: a picture to read, or none, when the player cancelled or
    // the picture was too large to read.
    void readPicture(const platform::PickedPhoto &picked);

signals:
    void lineMoved();
    void torchChanged(bool on);
    void cameraNoteChanged();
    // Reading ended: the screen drops the camera.
    void readingStopped();
    void openCard(const PlayerCard &card);
    void close();

private:
    void stopReading();
    void openPlayer(const QString &userId);
    void showPlayer(const QString &userId, const ServerReply &reply);
    void tellForeign(const QString &text);
    void setCameraNote(const QString &note);

    const HttpRequest &m_server;
    const PlayerState &m_player;
    QTimer *m_lineTimer = nullptr;
    int m_num = 0;
    bool m_upOrdown = false;
    bool m_reading = false;
    bool m_latched = false;
    bool m_torchOn = false;
    QString m_cameraNote;
};
