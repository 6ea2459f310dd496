#pragma once

#include "masterdata/logic/PartyTable.h"

#include <QDialog>
#include <QList>
#include <QMap>

#include <optional>

class DataGrid;
class QAbstractButton;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class SqlListModel;
class Tdata;

namespace masterdata {

struct PartyPrint;

// The master-data window pattern: edit boxes over a read-only list. 新增 empties the boxes for an entry,
// 查询 turns them into live search boxes, a row click copies the row into them, 保存 inserts or updates
// after the table's question.
class PartyMasterForm : public QDialog {
    Q_OBJECT
  public:
    enum class Action { Close, New, Save, Sort, Delete, Print, Search, Import, Export };

    PartyMasterForm(Tdata &data, const PartyTable &table, QWidget *parent = nullptr);

    QAbstractButton *button(Action action) const { return m_buttons.value(action); }
    DataGrid *grid() const { return m_grid; }

  protected:
    // Builds the tool bar: one button per action, in this order.
    void addButtons(const QList<Action> &actions);
    void setPrint(const PartyPrint *print, const QString &importWindow);

    virtual void newEntry();
    void searchMode();
    // Empties and disables the boxes: back to browsing the list.
    void browse();
    void saveEntry();
    virtual void deleteEntry();
    virtual void sortList();
    void printList();
    void importData();
    // Whether deleting asks the table's question first.
    virtual bool asksBeforeDelete() const { return true; }

    QStringList boxTexts() const;
    // Enables and empties the boxes (true) or disables them (false).
    void setBoxesState(bool enabled);
    void loadList(const SqlStatement &statement);
    void reloadList();
    // A column of the list's current row, trimmed; empty when no row.
    QString currentValue(const QString &column) const;
    QComboBox *choiceBox(int field) const;

    Tdata &m_data;
    const PartyTable &m_table;
    SqlListModel *m_model;
    DataGrid *m_grid;
    QHBoxLayout *m_toolbar;
    std::optional<SqlStatement> m_lastSearch; // the condition of the last search, for the printout
    SqlStatement m_listStatement;             // the statement the list shows

  private:
    enum class Mode { None, Search, Entry };
    void rowClicked(int row);
    void boxChanged(int field);
    void runSearch();
    void afterSave(bool inserted, const QString &name);

    QList<QWidget *> m_boxes;
    QMap<Action, QAbstractButton *> m_buttons;
    const PartyPrint *m_print = nullptr;
    QString m_importWindow;
    Mode m_mode = Mode::None;
    bool m_filling = false;
};

} // namespace masterdata
