/*
 * Keeps one running copy per user. A lock file named after the given name and the user id is held
 * by the first copy, which also listens on a local server of the same name. A later copy that
 * fails to get the lock connects, writes a raise request and gets false. Each incoming connection
 * emits raiseRequested; what the client wrote is not read.
 */
#include "foundation/windows/main/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

SingleInstance::SingleInstance(QString name, QObject *parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance()
{
    // Deleting the lock file object releases the lock; it is null until tryAcquire runs.
    delete m_lock;
}

bool SingleInstance::tryAcquire()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    // The user id keeps users apart: the name "app" for user 1000 gives the server "app-1000" and
    // the file "app-1000.lock".
    const QString serverName = QStringLiteral("%1-%2").arg(m_name).arg(getuid());
    m_lock = new QLockFile(folder + QLatin1Char('/') + serverName + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // only a dead owner frees the lock, never its age
    // A wait of 0 makes this a single try, so a second start never blocks here.
    if (!m_lock->tryLock(0)) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(1000)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        return false;
    }
    m_server = new QLocalServer(this);
    // Holding the lock means no live copy owns the server name, so a socket left behind by a
    // crashed run is removed; otherwise listen could fail on it.
    QLocalServer::removeServer(serverName);
    m_server->listen(serverName);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            // Each client is freed once it disconnects.
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            emit raiseRequested();
        }
    });
    return true;
}
