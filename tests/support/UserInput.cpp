// Mouse clicks through the window system, so a modal box or pop-up stands between a press and its release as it
// does for a user.
#define QTEST_QPA_MOUSE_HANDLING
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The window a user works in is the active one: it gets the keys, and a click activates it.
void activate(QWidget *top)
{
    if (QApplication::activeWindow() == top) return;
    top->activateWindow();
    QCoreApplication::processEvents();
}

// The widget the keys go to: the focus of the active window, or of the one shown window that holds a focus.
QWidget *keyTarget()
{
    if (QWidget *focus = QApplication::focusWidget()) return focus;
    QWidget *only = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->focusWidget()) continue;
        if (only) return nullptr;
        only = w;
    }
    if (!only) return nullptr;
    activate(only);
    return only->focusWidget();
}
} // namespace

void userClick(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    QWidget *top = control->window();
    if (!top->isVisible()) top->show();
    ASSERT_NE(top->windowHandle(), nullptr);
    activate(top);
    const QPoint at = control->mapTo(top, control->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
}

void typeIntoFocus(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *focus = keyTarget();
        ASSERT_NE(focus, nullptr) << "no widget has the focus for " << QString(ch).toStdString();
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(focus, Qt::Key_Return);
        else if (ch.unicode() < 0x80)
            QTest::keyClick(focus, char(ch.unicode()));
        else // a Chinese character, as an input method delivers it
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

namespace {
QSet<QWidget *> shownTopLevels()
{
    QSet<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}
} // namespace

QString closeWhatOpens(const std::function<void()> &action, const std::function<void(QWidget *)> &whileOpen)
{
    auto seen = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    // looks again after every round of events until the box is up or the action has returned
    auto look = std::make_shared<std::function<void()>>();
    *look = [seen, done, look, whileOpen] {
        if (*done) return;
        QWidget *up = QApplication::activePopupWidget();
        if (!up) up = QApplication::activeModalWidget();
        if (!up) return QTimer::singleShot(0, qApp, *look);
        *seen = QString::fromLatin1(up->metaObject()->className());
        if (whileOpen) whileOpen(up);
        up->close();
        if (auto *dialog = qobject_cast<QDialog *>(up)) dialog->reject();
    };
    const QSet<QWidget *> before = shownTopLevels();
    QTimer::singleShot(0, qApp, *look);
    action();
    *done = true;
    if (seen->isEmpty())
        for (QWidget *w : shownTopLevels())
            if (!before.contains(w)) {
                *seen = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
    *look = nullptr;
    return *seen;
}
