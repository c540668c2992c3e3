/*
 * Builds a multipart/form-data body from parts kept in the order added. Every add checks whether
 * the current delimiter appears in any part so far and, if it does, draws a new boundary until
 * none holds it.
 */
#include "platform/http/MultipartForm.h"

#include <QRandomGenerator>
#include <utility>

namespace platform {

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

QByteArray delimiter(const QByteArray &boundary)
{
    return QByteArrayLiteral("--") + boundary;
}

} // namespace

MultipartForm::MultipartForm(QByteArray boundary, QRandomGenerator *random)
    : m_initialBoundary(boundary), m_boundary(std::move(boundary)),
      m_random(random ? random : QRandomGenerator::system())
{}

void MultipartForm::addField(const QString &name, const QString &value)
{
    // Each header line ends in CR LF, as Part requires; body() adds the empty line after the
    // headers.
    add({"Content-Disposition: form-data; name=\"" + name.toUtf8() + '"' + crlf, value.toUtf8()});
}

void MultipartForm::addFile(const QString &name, const QString &fileName, const QByteArray &contentType,
                            const QByteArray &data)
{
    add({"Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"; filename=\"" + fileName.toUtf8() +
             '"' + crlf + "Content-Type: " + contentType + crlf,
         data});
}

QByteArray MultipartForm::contentType() const
{
    return QByteArrayLiteral("multipart/form-data; boundary=") + m_boundary;
}

QByteArray MultipartForm::body() const
{
    QByteArray body;
    // With boundary AaB03x a part begins "--AaB03x", CR LF, its headers, then CR LF.
    for (const Part &part : m_parts)
        body += delimiter(m_boundary) + crlf + part.headers + crlf + part.content + crlf;
    // The closing delimiter ends in "--" with nothing after it.
    return body + delimiter(m_boundary) + "--";
}

void MultipartForm::add(Part part)
{
    m_parts.append(std::move(part));
    // Checked again after each part, since a new part may hold a boundary that earlier parts did
    // not.
    if (!occursInParts(m_boundary))
        return;
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    do {
        // Each draw starts from the initial boundary, so the boundary is never longer than it plus
        // 16 characters.
        m_boundary = m_initialBoundary;
        // Subtracting 1 leaves out the terminating null, giving 62 choices.
        for (int i = 0; i < 16; ++i)
            m_boundary += alphabet[m_random->bounded(int(sizeof alphabet - 1))];
    } while (occursInParts(m_boundary));
}

bool MultipartForm::occursInParts(const QByteArray &boundary) const
{
    const QByteArray line = delimiter(boundary);
    for (const Part &part : m_parts) {
        if (part.headers.contains(line) || part.content.contains(line))
            return true;
    }
    return false;
}

} // namespace platform
