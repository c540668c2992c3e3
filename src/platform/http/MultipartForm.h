#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QRandomGenerator;

namespace platform {

// A multipart/form-data body built by hand, byte for byte: each part is the delimiter line "--<boundary>",
// its header lines, an empty line, its content and CR LF; the body ends with "--<boundary>--" and nothing
// after. Names and file names are written as given (callers pass their own constants).
//
// A form never sends a boundary that occurs in its own parts: when "--<boundary>" turns up in a part, the
// form takes a fresh one, the first boundary followed by 16 random letters and digits, drawn again until no
// part holds it. contentType() names the boundary in use.
class MultipartForm
{
public:
    explicit MultipartForm(QByteArray boundary = QByteArrayLiteral("AaB03x"),
                           QRandomGenerator *random = nullptr); // null: the system generator

    void addField(const QString &name, const QString &value);
    void addFile(const QString &name, const QString &fileName, const QByteArray &contentType,
                 const QByteArray &data);

    QByteArray boundary() const { return m_boundary; }
    // "multipart/form-data; boundary=<boundary>".
    QByteArray contentType() const;
    QByteArray body() const;

private:
    struct Part
    {
        QByteArray headers; // each line ending in CR LF
        QByteArray content;
    };

    void add(Part part);
    bool occursInParts(const QByteArray &boundary) const;

    QByteArray m_initialBoundary;
    QByteArray m_boundary;
    QRandomGenerator *m_random;
    QList<Part> m_parts;
};

} // namespace platform
