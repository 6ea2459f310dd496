#pragma once

#include "foundation/logic/Result.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class AtomicFile;
class QNetworkAccessManager;

// One HTTP GET into a file, without blocking the window: the file appears only when the whole transfer
// succeeded and was written whole (AtomicFile), and abort() ends the transfer as a failure.
class TutorialDownload : public QObject {
    Q_OBJECT
  public:
    explicit TutorialDownload(QObject *parent = nullptr);
    ~TutorialDownload() override;

    // False (and finished() is not emitted) when the address is empty or the file cannot be written.
    bool start(const QString &address, const QString &file);
    void abort();
    bool running() const { return m_reply != nullptr; }
    // Why the last transfer's file could not be written (a full disk …), when that is what failed.
    const std::optional<AppError> &fileFailure() const { return m_fileFailure; }

  signals:
    void progress(qint64 received, qint64 total); // total is -1 when the server announces no size
    void finished(bool ok);

  private:
    void done();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<AtomicFile> m_file;
    std::optional<AppError> m_fileFailure;
};
