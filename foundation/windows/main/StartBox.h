#pragma once

#include <QWidget>

namespace foundation {

// The borderless start box shown while the program starts.
// Form: Tfrm_showpicture
class StartBox : public QWidget {
    Q_OBJECT
  public:
    explicit StartBox(QWidget *parent = nullptr);
};

} // namespace foundation
