/*
 * Declares the person requests as a ServerApi subclass that reuses ServerApi's constructors. Each
 * method is const, takes a context object, its arguments, a Completed callback and an optional
 * Fail callback, and returns nothing, so results arrive only through the callbacks.
 */
#pragma once

#include "net/ServerApi.h"

// The server's KX_User_Person calls.
class UserPersonApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    // The server answers for the session's user; only the character id is sent.
    void getSelectedUserPersonInfoWithUserId(QObject *context, const UrlValue &userId,
                                             const UrlValue &personId, Completed completed,
                                             Fail fail = nullptr) const;
    // Unlike its neighbours, this takes both ids as plain integers and also accepts an optional
    // Progress callback.
    void getCurrentPersonInfoWithUserId(QObject *context, qint64 userId, qint64 personId, Completed completed,
                                        Fail fail = nullptr, Progress progress = nullptr) const;
    void getUserAllPersonInfoWithUserID(QObject *context, const UrlValue &userId, Completed completed,
                                        Fail fail = nullptr) const;
    void selectPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                  Fail fail = nullptr) const;
    void getUpgradePersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                      Fail fail = nullptr) const;
    void buyPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                               Fail fail = nullptr) const;
};
