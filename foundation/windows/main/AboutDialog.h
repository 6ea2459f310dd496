#pragma once

#include <QDialog>
#include <QPoint>

namespace foundation {

// 关于本软件: product name and version; closed by its button, Enter or a click, dragged with the mouse.
// Form: Tfrm_About
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget *parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    QPoint m_pressedAt;
    bool m_dragged = false;
};

} // namespace foundation
