#pragma once

#include <QDialog>
#include <QPoint>

// 关于本软件: product name and version; closed by its button, Enter or a click, dragged with the mouse.
class Tfrm_About : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_About(QWidget *parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    QPoint m_pressedAt;
    bool m_dragged = false;
};
