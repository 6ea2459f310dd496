#pragma once

#include <QWidget>

#include <functional>

class DesignSurface;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ReportDesignDocument;
struct ReportDesignBinding;
struct ReportObject;

// The properties of the selected objects: text with [expressions] (checked as typed), place and size, font,
// alignment, frame, wrapping and a fields block's data set, row kind and column widths. A change applies to
// every selected object as one undoable step.
class PropertyPanel : public QWidget {
    Q_OBJECT
  public:
    PropertyPanel(ReportDesignDocument &document, DesignSurface &surface, const ReportDesignBinding &binding,
                  QWidget *parent = nullptr);
    // Inserts text at the cursor of the memo text (a function or field from the lists).
    bool insertIntoText(const QString &text);

  public slots:
    void refresh();
    void focusText(); // puts the cursor at the end of the memo text

  private:
    void build(const ReportDesignBinding &binding);
    void apply(const QString &what, const std::function<void(ReportObject &)> &edit, int mergeKey = 0);
    void applyText();
    // Connects a control so that a change sets only its own property, on every selected object.
    template <typename Signal, typename Edit>
    void onChange(QObject *control, Signal signal, const QString &what, Edit edit);
    void applyFields();

    ReportDesignDocument &m_document;
    DesignSurface &m_surface;
    bool m_refreshing = false;
    QLabel *m_title = nullptr;
    QGroupBox *m_textBox = nullptr, *m_fontBox = nullptr, *m_fieldsBox = nullptr, *m_frameBox = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_textError = nullptr;
    QDoubleSpinBox *m_x = nullptr, *m_y = nullptr, *m_width = nullptr, *m_height = nullptr;
    QFontComboBox *m_family = nullptr;
    QDoubleSpinBox *m_size = nullptr, *m_lineWidth = nullptr;
    QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_underline = nullptr, *m_wrap = nullptr;
    QComboBox *m_hAlign = nullptr, *m_vAlign = nullptr, *m_dataSet = nullptr, *m_show = nullptr;
    QCheckBox *m_frame[4] = {};
    QLineEdit *m_widths = nullptr;
    QLabel *m_widthsError = nullptr;
};
