#pragma once

#include "net/ServerValue.h"

#include <QJsonObject>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

// Every field of a record against the key it is named after: a misspelt key in a reader, a writer or the
// constructor's list shows up as the field that reads empty.
template <typename Record> struct NumberField
{
    const char *key;
    qint64 (Record::*read)() const;
    void (Record::*write)(const QJsonValue &);
};

template <typename Record> struct TextField
{
    const char *key;
    QString (Record::*read)() const;
    void (Record::*write)(const QJsonValue &);
};

// Distinct values per field, numbers beyond 32 bits; `place` puts a field's value where the record reads it.
template <typename Record, typename Place>
void expectEveryFieldFilledAndWritable(const std::vector<NumberField<Record>> &numbers,
                                       const std::vector<TextField<Record>> &texts, Place place)
{
    QJsonObject json;
    qint64 next = 10'000'000'001;
    for (const auto &field : numbers)
        place(json, field.key, QJsonValue(next++));
    for (const auto &field : texts)
        place(json, field.key, QJsonValue(QString("text of ") + field.key));

    Record record(json);
    next = 10'000'000'001;
    for (const auto &field : numbers) {
        SCOPED_TRACE(field.key);
        EXPECT_EQ((record.*field.read)(), next++);
        (record.*field.write)(QJsonValue("42"));
        EXPECT_EQ((record.*field.read)(), 42);
        EXPECT_EQ(record.value(field.key), QJsonValue("42")) << "kept as given";
    }
    for (const auto &field : texts) {
        SCOPED_TRACE(field.key);
        EXPECT_EQ((record.*field.read)(), QString("text of ") + field.key);
        (record.*field.write)(QJsonValue(7));
        EXPECT_EQ((record.*field.read)(), "7");
    }

    const Record empty{QJsonValue()};
    for (const auto &field : numbers)
        EXPECT_EQ((empty.*field.read)(), 0) << field.key;
    for (const auto &field : texts)
        EXPECT_TRUE((empty.*field.read)().isEmpty()) << field.key;
}
