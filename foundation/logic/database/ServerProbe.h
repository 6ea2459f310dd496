#pragma once

#include "foundation/logic/database/DataSource.h"

#include <QByteArray>
#include <QString>

// Connections of libpq's own to a set's server, made only to learn how a connection fares: why one failed, whether a
// saved password is turned away. Each takes the client's options every connection takes (serverdoor::clientParameters)
// and gives up within the connect time in all.
namespace serverprobe {

// How a new connection fared: it opened, the server turned it away (with its SQLSTATE, whatever language the server
// speaks; needing a password none was saved for, or with a password), or no answer came (the network, a timeout).
struct Trial {
    bool opened = false;
    bool needsPassword = false;
    bool usedPassword = false;
    QByteArray code; // empty: the server gave no reason
};
// A connection to the database `source` names, naming itself `applicationName` in the server's session list.
Trial tryConnecting(const DataSource &source, const QString &applicationName);

// What the server at the source's address answers a ping with, on a maintenance database (no session on the set's
// own, which a restore would count), within a few seconds: an answer needs less than a connection.
enum class Ping { Accepting, Rejecting, NoAnswer, NotAsked };
Ping ping(const DataSource &source);

} // namespace serverprobe
