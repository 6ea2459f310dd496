#pragma once

#include <QTreeWidget>

struct ReportDesignBinding;

// The bound data sets with their columns, then the report functions and variables. Columns and functions drag
// onto a band; a double-click asks for them to be inserted (fieldChosen, textChosen).
class FieldPanel : public QTreeWidget {
    Q_OBJECT
  public:
    FieldPanel(const ReportDesignBinding &binding, QWidget *parent = nullptr);

  signals:
    void fieldChosen(const QString &dataset, const QString &column);
    void textChosen(const QString &text);

  protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
};
