#pragma once

#include <QObject>

namespace foundation {

// The program-wide hint window: every control hint is shown as a balloon titled with the application's
// name, one at a time (the next hint replaces the previous one).
// Form: THintWin
class HintBalloon : public QObject {
    Q_OBJECT
  public:
    explicit HintBalloon(QObject *parent = nullptr);

    // Installs the one hint window on the application (again is harmless).
    static void install();
    // The text a hint is shown with: the title in bold above the escaped hint.
    static QString balloonText(const QString &title, const QString &hint);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace foundation
