/*
 * Shows a dialog with two panes, swapped by hide and show. The list pane holds six pictured print
 * styles plus a custom-format choice; the preview pane holds one enlarged picture. The initial
 * choice comes from the account set's print-template setting, mapped to a button index by
 * `saleStyleOfFile`. 确定 writes the template file at the checked index. Escape, 退出 and window close
 * are all refused while the preview is shown.
 */
#include "sales/windows/SalePrintStyleDialog.h"

#include "sales/logic/SalePrint.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace sales {

namespace {
QString picturePath(int style)
{
    // The picture for a style is the style number plus one, two digits, zero-padded: style 0 gives
    // image/01.jpg and style 5 gives image/06.jpg.
    return ProgramFolder() + QStringLiteral("image/%1.jpg").arg(style + 1, 2, 10, QLatin1Char('0'));
}
} // namespace

SalePrintStyleDialog::SalePrintStyleDialog(QWidget *parent)
    : QDialog(parent), m_list(new QWidget(this)), m_preview(new QWidget(this)), m_picture(new QLabel)
{
    setObjectName(QStringLiteral("report_check_frm"));
    setWindowTitle(QStringLiteral("报表样式选择"));
    setWindowState(windowState() | Qt::WindowMaximized);
    const QStringList captions = {QStringLiteral("样式一"), QStringLiteral("样式二"), QStringLiteral("样式三"),
                                  QStringLiteral("样式四"), QStringLiteral("样式五"), QStringLiteral("样式六")};
    auto *grid = new QGridLayout(m_list);
    // Seven buttons: indices 0 to 5 are pictured styles and 6 is the custom format. Their
    // positions in `m_styles` are the indices used by `saveChoiceClicked` and `saleStyleOfFile`.
    for (int i = 0; i < 7; ++i) {
        auto *rb = new QRadioButton(
            i < 6 ? captions[i] + QStringLiteral(" (点击查看大图)") : QStringLiteral("使用自定义格式"), m_list);
        rb->setObjectName(QStringLiteral("rb%1").arg(i + 1));
        m_styles << rb;
        if (i < 6) {
            auto *image = new QToolButton(m_list);
            image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
            image->setToolTip(QStringLiteral("点击放大图"));
            image->setIcon(QPixmap(picturePath(i)));
            image->setIconSize(QSize(220, 150));
            // `i` is captured by value, so each picture button previews its own style.
            connect(image, &QToolButton::clicked, this, [this, i] { showStylePreview(i); });
            // Each picture sits above its radio button, three per row. For example, i = 4 puts the
            // picture at row 2, column 1 and its button at row 3.
            grid->addWidget(image, (i / 3) * 2, i % 3);
            grid->addWidget(rb, (i / 3) * 2 + 1, i % 3);
        } else {
            grid->addWidget(rb, 4, 0);
        }
    }
    const QString chosen =
        TAccountSettings::forOpenSet().read(TAccountSettings::PrintTemplate, QStringLiteral("printreport3_new_01.frf"));
    // `at()` requires `saleStyleOfFile` to return 0 to 6; the default file is used when the
    // setting is absent.
    m_styles.at(sales::saleStyleOfFile(chosen))->setChecked(true);
    auto *ok = new QPushButton(QStringLiteral("确定"), m_list);
    ok->setObjectName(QStringLiteral("RzBitBtn4"));
    ok->setToolTip(QStringLiteral("保存选择的报表配置"));
    auto *leave = new QPushButton(QStringLiteral("退出"), m_list);
    leave->setObjectName(QStringLiteral("RzBitBtn5"));
    grid->addWidget(ok, 4, 1);
    grid->addWidget(leave, 4, 2);
    connect(ok, &QPushButton::clicked, this, &SalePrintStyleDialog::saveChoiceClicked);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

    auto *previewLayout = new QVBoxLayout(m_preview);
    auto *closePreview = new QPushButton(QStringLiteral("关闭预览"), m_preview);
    closePreview->setObjectName(QStringLiteral("RzBitBtn1"));
    connect(closePreview, &QPushButton::clicked, this, &SalePrintStyleDialog::closePreviewClicked);
    auto *scroll = new QScrollArea(m_preview);
    // `setWidget` makes the scroll area the parent of the label, which was created without one.
    m_picture->setObjectName(QStringLiteral("Image7"));
    scroll->setWidget(m_picture);
    previewLayout->addWidget(closePreview);
    previewLayout->addWidget(scroll);
    // Hidden at first so the dialog opens on the list.
    m_preview->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_preview);
}

// Radio buttons sharing a parent are auto-exclusive, so at most one is checked. With none checked,
// the dialog accepts without writing anything.
void SalePrintStyleDialog::saveChoiceClicked()
{
    for (int i = 0; i < m_styles.size(); ++i) {
        if (!m_styles.at(i)->isChecked()) continue;
        TAccountSettings settings = TAccountSettings::forOpenSet();
        const Result<void> written = settings.write(TAccountSettings::PrintTemplate, sales::saleTemplateFiles().at(i));
        // On a failed write the error is shown and the dialog stays open.
        if (!written) return showError(written.error());
        break;
    }
    accept();
}

void SalePrintStyleDialog::showStylePreview(int style)
{
    const QPixmap picture(picturePath(style));
    // A missing or unreadable file gives a null pixmap; the list stays shown.
    if (picture.isNull()) {
        prompts().warning(promptTitle(), QStringLiteral("无法打开图片文件 %1").arg(picturePath(style)));
        return;
    }
    m_picture->setPixmap(picture);
    m_picture->adjustSize();
    m_list->hide();
    m_preview->show();
}

void SalePrintStyleDialog::closePreviewClicked()
{
    m_preview->hide();
    m_list->show();
}

bool SalePrintStyleDialog::previewShown() const
{
    // `isHidden` reflects an explicit hide even before the dialog itself is visible, unlike
    // `isVisible`.
    return !m_preview->isHidden();
}

void SalePrintStyleDialog::reject()
{
    // Escape and 退出 both land here. While the preview is shown they do nothing, so only 关闭预览
    // leaves it.
    if (!previewShown()) QDialog::reject();
}

void SalePrintStyleDialog::closeEvent(QCloseEvent *event)
{
    // Closing the window is ignored while the preview is shown.
    if (previewShown()) return event->ignore();
    QDialog::closeEvent(event);
}

} // namespace sales
