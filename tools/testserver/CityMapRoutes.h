#pragma once
// The local server's offline city maps, installed on a FakeServer: the catalogue at "/maps/catalogue" and
// each package at "/maps/<cityId>-<version>.rqmap", read from a folder of packages and their catalogue
// entries
// (<cityId>.rqmap beside <cityId>.json, as the package tool writes them).
//
// A package request may resume a transfer with "Range: bytes=N-"; other range forms get the whole package, as
// a server may answer them. The behaviour makes the server one that ignores ranges, cuts every transfer off
// after so many bytes, or sends slowly, so a client's resume and failure paths can be shown and tested.
// Copies share their packages and behaviour, and so do the servers they are installed on.

#include "support/FakeServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

class CityMapRoutes
{
public:
    struct Behaviour
    {
        bool honourRanges = true;
        qsizetype cutAfterBytes = -1; // at 0 or above, every package transfer is cut after that many bytes
        int bytesPerSecond = 0; // 0: as fast as the link goes; else sent in 1 KiB steps at about this rate
    };

    // Reads every <cityId>.json with its <cityId>.rqmap in the folder; an entry without its package is left
    // out and logged. A missing folder serves an empty catalogue.
    explicit CityMapRoutes(QString mapsFolder = defaultMapsDir());
    // The packages this build makes.
    static QString defaultMapsDir();

    void install(FakeServer &server) const;
    // Thread-safe; applies from the next request on.
    void setBehaviour(const Behaviour &behaviour);
    // Serves these bytes for the city and lists the entry as given (its size and checksum need not match the
    // bytes), replacing what was there: a newer version, a damaged package, another city.
    void setPackage(int cityId, const QByteArray &bytes, const QJsonObject &entry);
    // The cities served, in catalogue order.
    QList<int> cityIds() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
