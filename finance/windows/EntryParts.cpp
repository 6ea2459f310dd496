/*
 * Small builders for entry forms. They make named line edits and lists, place a labelled field in
 * a four-column grid slot, and switch lists between free-text and pick-list mode without firing
 * their change signals.
 */
#include "finance/windows/EntryParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace finance {

QLineEdit *amountBox(const char *objectName)
{
    auto *box = textBox(objectName);
    // The validator accepts only digits and dots, so signs, spaces and commas can't be typed.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), box));
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLineEdit *textBox(const char *objectName)
{
    auto *box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

QComboBox *pickList(const char *objectName)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(objectName));
    box->setMinimumWidth(160);
    return box;
}

// Each logical column takes four grid columns: caption, field, required star and extra widget. For
// example, column 1 fills grid columns 4 to 7.
void addField(QGridLayout *grid, int row, int column, const QString &label, QWidget *field, bool required,
              QWidget *beside)
{
    auto *caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, row, column * 4);
    grid->addWidget(field, row, column * 4 + 1);
    if (required) {
        auto *star = new QLabel(QStringLiteral("*"));
        star->setStyleSheet(QStringLiteral("color: red"));
        grid->addWidget(star, row, column * 4 + 2);
    }
    if (beside) grid->addWidget(beside, row, column * 4 + 3);
}

void startEditable(const QList<QComboBox *> &lists, const QStringList &texts)
{
    for (int i = 0; i < lists.size(); ++i) {
        // Blocking signals keeps change handlers from running while the stored names are put in. A
        // missing text gives an empty QString.
        const QSignalBlocker quiet(lists.at(i));
        lists.at(i)->setEditable(true);
        lists.at(i)->setEditText(texts.value(i));
    }
}

void endEditable(const QList<QComboBox *> &lists)
{
    for (QComboBox *list : lists) {
        // Lists that aren't editable are left untouched, so calling this again changes nothing.
        if (!list->isEditable()) continue;
        const QSignalBlocker quiet(list);
        const QString text = list->currentText();
        list->setEditable(false);
        // findText gives -1 when the typed text isn't an item, which leaves nothing chosen. For
        // example, typing A into a list of B and C ends at index -1.
        list->setCurrentIndex(list->findText(text));
    }
}

} // namespace finance
