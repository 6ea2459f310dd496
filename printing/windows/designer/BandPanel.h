#pragma once

#include <QWidget>

class DesignSurface;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class ReportDesignDocument;
struct ReportDesignBinding;

// The bands of the template in print order: add any kind the engine knows, remove, move group bands, and the
// current band's height, data set (MasterData) or condition (GroupHeader).
class BandPanel : public QWidget {
    Q_OBJECT
  public:
    BandPanel(ReportDesignDocument &document, DesignSurface &surface, const ReportDesignBinding &binding,
              QWidget *parent = nullptr);

  public slots:
    void refresh();

  private:
    void addBand(int kindIndex);
    void removeBand();
    void moveBand(int step);
    void applyBand();

    ReportDesignDocument &m_document;
    DesignSurface &m_surface;
    bool m_refreshing = false;
    QListWidget *m_list = nullptr;
    QToolButton *m_add = nullptr, *m_remove = nullptr, *m_up = nullptr, *m_down = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QComboBox *m_dataSet = nullptr;
    QLineEdit *m_condition = nullptr;
    QLabel *m_conditionError = nullptr;
};
