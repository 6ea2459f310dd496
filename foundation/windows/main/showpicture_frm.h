#pragma once

#include <QWidget>

// The borderless start box shown while the program starts.
class Tfrm_showpicture : public QWidget {
    Q_OBJECT
  public:
    explicit Tfrm_showpicture(QWidget *parent = nullptr);
};
