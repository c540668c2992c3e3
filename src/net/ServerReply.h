#pragma once

#include <QJsonValue>
#include <optional>

// A reply in the server's envelope: an object whose "Success" 1 means done, whose "Data" carries the payload
// and whose "ErrMsg" says why a request was refused. An empty body also counts as a reply (some screens ask
// again on one); any other body is none.
class ServerReply
{
public:
    // Nullopt for a body that is neither an object nor empty.
    static std::optional<ServerReply> fromBody(const QJsonValue &body);

    bool isEmpty() const { return m_body.isUndefined(); }
    // "Success" read as an integer is 1.
    bool succeeded() const;
    QJsonValue success() const;
    QJsonValue data() const;
    // Whether the reply carries a "Data" at all: one that is neither missing nor null.
    bool hasData() const;
    // "Data" read as an integer is 1: the calls that confirm their work there as well as in "Success".
    bool dataConfirms() const;
    QJsonValue errMsg() const;
    // The whole envelope, undefined for an empty body.
    const QJsonValue &body() const { return m_body; }

private:
    explicit ServerReply(const QJsonValue &body) : m_body(body) {}

    QJsonValue m_body;
};
