/*
 * Streams one HTTP GET into an AtomicFile: each readyRead chunk is written as it arrives, and done
 * commits the file on success or cancels it otherwise. A write failure turns the result into a
 * failure and is kept in m_fileFailure. m_reply non-null is what running() reports.
 */
#include "foundation/windows/main/TutorialDownload.h"

#include "foundation/logic/text/AtomicFile.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

TutorialDownload::TutorialDownload(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

TutorialDownload::~TutorialDownload()
{
    if (m_reply) {
        // Disconnecting first keeps done from running on a half-destroyed object when abort emits
        // finished.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool TutorialDownload::start(const QString &address, const QString &file)
{
    const QUrl url(address.trimmed());
    // Cleared even when the start is refused, so an earlier transfer's failure is never reported
    // for this one.
    m_fileFailure.reset();
    // A relative URL, one with no scheme, is refused along with empty or invalid ones.
    if (running() || address.trimmed().isEmpty() || !url.isValid() || url.isRelative()) return false;
    m_file = std::make_unique<AtomicFile>(file);
    if (Result<void> started = m_file->start(); !started) {
        m_fileFailure = started.error();
        return false;
    }
    QNetworkRequest request(url);
    // Redirects are followed, but not from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    // a write that fails is kept by the file and said once the transfer ends
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { m_file->write(m_reply->readAll()); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &TutorialDownload::progress);
    connect(m_reply, &QNetworkReply::finished, this, &TutorialDownload::done);
    return true;
}

void TutorialDownload::abort()
{
    if (m_reply) m_reply->abort(); // finished() follows with a failure
}

void TutorialDownload::done()
{
    QNetworkReply *reply = m_reply;
    // m_reply is cleared before finished is emitted, so running() is false and a handler may start
    // the next transfer.
    m_reply = nullptr;
    bool ok = reply->error() == QNetworkReply::NoError;
    // Only a successful reply's remaining bytes are written; any other reply cancels the file.
    if (ok) m_file->write(reply->readAll());
    Result<void> written = ok ? m_file->commit() : m_file->cancel();
    if (!written) {
        m_fileFailure = written.error();
        ok = false;
    }
    // The file is released before the signal, so a new start inside a handler gets its own file.
    m_file.reset();
    // deleteLater is used because this runs inside the reply's own finished signal.
    reply->deleteLater();
    emit finished(ok);
}
