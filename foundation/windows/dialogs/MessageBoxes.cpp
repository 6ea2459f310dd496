#include "foundation/windows/dialogs/MessageBoxes.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

#include <algorithm>

namespace {
// Room the window frame takes beside the title: its icon and the minimise, maximise and close buttons.
constexpr int kFrameAllowance = 160;
constexpr int kMinimumWidth = 280;
constexpr int kMaximumWidth = 640; // a longer title is cut by the frame rather than widen the box past the screen
} // namespace

QMessageBox *makeMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    const int width =
        std::clamp(QFontMetrics(box->font()).horizontalAdvance(title) + kFrameAllowance, kMinimumWidth, kMaximumWidth);
    // The box computes its own size from its layout's minimum; a spacer across the grid sets a floor.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

QMessageBox *makeQuestionBox(QWidget *parent, const QString &title, const QString &text, bool defaultNo,
                             QMessageBox::Icon icon)
{
    QMessageBox *box = makeMessageBox(parent, icon, title, text);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    return box;
}
