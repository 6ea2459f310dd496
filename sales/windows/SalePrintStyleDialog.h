#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace sales {

// 报表样式选择: six print styles with their pictures and a custom file; 确定 writes the chosen file to
// "打印报表" of the set's bdchange.ini. While a picture is enlarged the window does not close.
// Form: Treport_check_frm
class SalePrintStyleDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SalePrintStyleDialog(QWidget *parent = nullptr);

    void saveChoiceClicked();         // 确定
    void showStylePreview(int style); // 0 to 5: image/01.jpg … 06.jpg enlarged
    void closePreviewClicked();       // 关闭预览
    bool previewShown() const;

  protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

  private:
    QList<QRadioButton *> m_styles; // rb1 … rb7
    QWidget *m_list;
    QWidget *m_preview;
    QLabel *m_picture; // Image7
};

} // namespace sales
