#pragma once

#include <QString>

namespace platform {

// Why a request did not end in a usable reply. The message is written for logs and never holds the request's
// URL, which may carry a session token or other credentials.
struct HttpError
{
    enum class Code
    {
        InvalidUrl,  // never sent: not an absolute http(s) address
        Network,     // the transfer itself failed (refused, reset, host not found, ...)
        Timeout,     // nothing arrived within the request's timeout, or it had not ended by its deadline
        HttpStatus,  // the server answered with a status outside 200-299
        ContentType, // a body of a media type the request does not accept
        InvalidJson, // a body that does not parse as JSON
    };

    Code code = Code::Network;
    int httpStatus = 0; // the server's status when one arrived, else 0
    QString message;
    // False only when the request surely never reached the server (not sendable, no connection made): any
    // other failure may come after the server did what was asked, with the answer lost on the way.
    bool mayHaveReachedServer = true;
};

} // namespace platform
