#include "foundation/windows/main/TutorialDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>

TutorialDownload::TutorialDownload(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

TutorialDownload::~TutorialDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    delete m_file;
}

bool TutorialDownload::start(const QString &address, const QString &file)
{
    const QUrl url(address.trimmed());
    if (running() || address.trimmed().isEmpty() || !url.isValid() || url.isRelative()) return false;
    delete m_file;
    m_file = new QSaveFile(file);
    if (!m_file->open(QIODevice::WriteOnly)) return false;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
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
    m_reply = nullptr;
    bool ok = reply->error() == QNetworkReply::NoError;
    if (ok) {
        m_file->write(reply->readAll());
        ok = m_file->commit();
    } else {
        m_file->cancelWriting();
    }
    delete m_file;
    m_file = nullptr;
    reply->deleteLater();
    emit finished(ok);
}
