/*
 * Installs one shared event filter on a list of boxes so that Enter moves the focus forward along
 * the list, skipping disabled or hidden boxes. Enter in the last box clicks the submit button. The
 * filter is parented to the first box and is destroyed with it.
 */
#include "foundation/windows/dialogs/EnterMovesOn.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

class EnterMovesOnFilter : public QObject {
  public:
    EnterMovesOnFilter(const QList<QWidget *> &boxes, QAbstractButton *submit, QObject *parent)
        : QObject(parent), m_submit(submit)
    {
        for (QWidget *box : boxes)
            m_boxes << box;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Only a bare Enter, or one from the keypad, is taken; with Shift, Ctrl or Alt held the
        // key passes on.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        // an open list of a combo box takes its own Enter
        if (auto *combo = qobject_cast<QComboBox *>(watched); combo && combo->view() && combo->view()->isVisible())
            return false;
        int at = -1;
        for (int i = 0; i < m_boxes.size(); ++i)
            if (m_boxes.at(i) == watched) at = i;
        if (at < 0) return false;
        for (int i = at + 1; i < m_boxes.size(); ++i) {
            QWidget *next = m_boxes.at(i);
            if (next && next->isEnabled() && next->isVisibleTo(next->window())) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        // Enter is consumed here even when there is no enabled submit button to click.
        if (m_submit && m_submit->isEnabled()) m_submit->click();
        return true;
    }

  private:
    // Guarded pointers become null when a box or the button is destroyed, so later Enter presses
    // skip them.
    QList<QPointer<QWidget>> m_boxes;
    QPointer<QAbstractButton> m_submit;
};

} // namespace

void enterMovesOn(const QList<QWidget *> &boxes, QAbstractButton *submit)
{
    if (boxes.isEmpty()) return;
    auto *filter = new EnterMovesOnFilter(boxes, submit, boxes.first());
    for (QWidget *box : boxes)
        box->installEventFilter(filter);
}
