#pragma once

#include <QWidget>

class DesignSurface;

// A millimetre ruler beside the design surface: across from the band area's left edge, down from the current
// band's top, so its numbers are the ones the property editor shows.
class DesignRuler : public QWidget {
    Q_OBJECT
  public:
    DesignRuler(DesignSurface &surface, Qt::Orientation orientation, QWidget *parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    DesignSurface &m_surface;
    Qt::Orientation m_orientation;
};
