#pragma once

#include <QJsonValue>
#include <QString>

namespace platform {

// How many characters of an outside text a log line keeps.
constexpr qsizetype kLogTextLimit = 500;

// Text from outside the app (a scanned code, a server's reply, the environment) made fit for one log line: a
// line break, an escape sequence or a bidirectional override in it would otherwise forge lines or rewrite
// what a terminal shows. Control and format characters, line and paragraph separators and unpaired
// surrogates are written as escapes ("\n", "\r", "\t", else "\u{1b}"); everything else, Chinese text and
// emoji too, stays as it is. A backslash stays as well: the log is read, not parsed back, and a JSON dump
// stays readable. Only the first `limit` characters are kept (a surrogate pair is never split), followed by
// "… (N more)" for the N left out.
QString escapedForLog(const QString &text, qsizetype limit = kLogTextLimit);
// A value from outside, such as a server's reply, as compact JSON, escaped and cut as above.
QString escapedJsonForLog(const QJsonValue &value, qsizetype limit = kLogTextLimit);

} // namespace platform
