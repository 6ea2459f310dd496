#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace foundation {

// The wait box: a borderless panel centred on the screen with "正在处理数据 请稍后......". Show it with
// popUp() before a long step and delete it afterwards. A run on another thread may add a busy bar, the rows
// read so far and a 取消 button (enableCancel()).
// Form: Tfrm_popup
class WaitBox : public QWidget {
    Q_OBJECT
  public:
    explicit WaitBox(QWidget *parent = nullptr);
    // Shows the box and paints it at once, before the caller's long step blocks the event loop.
    void popUp();
    // Adds the busy bar ("ProgressBar1"), the rows label ("Label2") and the button 取消 ("BitBtn1").
    void enableCancel();
    void setRowsRead(qint64 rows);
    // Replaces the box's text ("Label1") with the caller's own words.
    void setText(const QString &text);

  signals:
    void cancelRequested();

  private:
    QLabel *m_text = nullptr;
    QLabel *m_rows = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace foundation

// Runs `step` while a wait box over `owner` shows it is busy. The box is not modal: it takes no click (or the
// release of a pressed button) from the windows behind it.
void runWithWaitBox(QWidget *owner, const std::function<void()> &step);
