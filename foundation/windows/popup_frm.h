#pragma once

#include <QWidget>

// The wait box: a borderless panel centred on the screen with "正在处理数据 请稍后......". Show it with
// popUp() before a long step and delete it afterwards.
class Tfrm_popup : public QWidget {
    Q_OBJECT
  public:
    explicit Tfrm_popup(QWidget *parent = nullptr);
    // Shows the box and paints it at once, before the caller's long step blocks the event loop.
    void popUp();
};
