#pragma once

#include <QObject>
#include <QString>

class QLockFile;
class QLocalServer;

// One running copy per user: a lock file in the runtime folder, and a local server through which a second
// start asks the first to raise its window.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True for the first instance (it then listens); false when another instance runs (it was asked to raise).
    bool tryAcquire();

  signals:
    void raiseRequested();

  private:
    QString m_name;
    QLockFile *m_lock = nullptr;
    QLocalServer *m_server = nullptr;
};
