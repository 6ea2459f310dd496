/*
 * Gathers small window helpers that act on a form's children found by type: releasing list models,
 * colouring and enabling edit boxes by mode, and sizing a box to its text.
 */
#include "foundation/windows/dialogs/FormUtilities.h"

#include "foundation/logic/database/SqlListModel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

void CloseFormQueries(QWidget *form)
{
    if (!form) return;
    for (SqlListModel *model : form->findChildren<SqlListModel *>())
        model->clear();
}

void showAsReadOnly(QLineEdit *box)
{
    box->setReadOnly(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}

void setReadOnlyOnLight(QLineEdit *box, bool readOnly)
{
    box->setReadOnly(readOnly);
    // The colour comes from the application palette for this widget's class, so repeated calls
    // switch cleanly between the two looks instead of reading back a colour set earlier.
    const QPalette standard = QApplication::palette(box);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, standard.color(readOnly ? QPalette::Midlight : QPalette::Base));
    box->setPalette(palette);
}

void fitBoxToText(QWidget *box, int characters)
{
    const QFontMetrics metrics(box->font());
    // The width is the widest of a run of `characters` copies of one wide character and the box's
    // own texts. For example, a 300 px widest text in a combo box gives 300 + 40 = 340, and any
    // result above 640 is capped at 640.
    QStringList texts{QString(characters, QChar(0x4E2D))};
    if (auto *edit = qobject_cast<QLineEdit *>(box)) texts << edit->text();
    if (auto *label = qobject_cast<QLabel *>(box)) texts << label->text();
    if (auto *list = qobject_cast<QComboBox *>(box))
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // the frame and inner margins of an edit box, or the arrow of a list
    const int chrome = qobject_cast<QComboBox *>(box) ? 40 : 16;
    box->setMinimumWidth(std::min(widest + chrome, 640));
}

void SetFormEditsState(QWidget *form, int mode)
{
    if (!form) return;
    const bool editing = mode == 1 || mode == 2;
    const QColor background = editing ? QColor(Qt::white) : QColor(0xDD, 0xDD, 0xDD);
    for (QLineEdit *edit : form->findChildren<QLineEdit *>()) {
        QWidget *owner = edit->parentWidget();
        if (qobject_cast<QAbstractSpinBox *>(owner) || qobject_cast<QComboBox *>(owner)) continue;
        edit->setEnabled(editing);
        // A read-only box keeps the window colour while the form is editable; outside editing it
        // turns grey like the others.
        if (edit->isReadOnly() && editing) {
            showAsReadOnly(edit);
        } else {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, background);
            edit->setPalette(palette);
        }
        const QString name = edit->objectName();
        if (mode == 1 && !name.startsWith(QLatin1String("No")) && name != QLatin1String("BEdit1")) edit->clear();
    }
}
