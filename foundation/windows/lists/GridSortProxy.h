#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSortFilterProxyModel>

#include <optional>
#include <vector>

// Sorts the rows a grid has fetched, without a new statement: empty values first, then numbers by value,
// then text in GBK byte order (the order users know, roughly pinyin), never by the locale.
class GridSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit GridSortProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The view's own fetches held (after a page that could not be read: the view asks again as it moves on) until
    // released or the list is read anew.
    void holdFetches(bool held) { m_fetchesHeld = held; }
    void fetchMore(const QModelIndex &parent) override;

  protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

  private:
    struct Key {
        int kind = 0; // 0 empty, 1 number, 2 text
        double number = 0;
        QByteArray text;
    };
    const Key &keyOf(const QModelIndex &sourceIndex) const;
    void forgetKeys();

    // sort keys of the sort column by source row, made when first compared
    mutable std::vector<std::optional<Key>> m_keys;
    mutable int m_keyColumn = -1;
    bool m_fetchesHeld = false;
    QPointer<QAbstractItemModel> m_flatSource; // the source when it is a table (rows without children)
    QList<QMetaObject::Connection> m_sourceConnections;
};
