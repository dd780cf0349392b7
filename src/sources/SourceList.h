// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QStringList>

namespace wl {

// The ordered word files of ListView1. Positions count from 1; duplicates are allowed;
// the list is never sorted. It holds the current entry too (the one selected entry),
// so the list's operations can be used and tested without a view.
class SourceList : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SourceList(QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_paths.size()); }
    QString text(int position) const { return m_paths.at(position - 1); }
    const QStringList& paths() const { return m_paths; }

    void append(const QString& path);
    void append(const QStringList& paths);
    void insert(int position, const QString& path);
    void remove(int position);
    void clear();
    void setText(int position, const QString& path);

    // The position of the current entry, or 0 when there is none.
    int currentPosition() const;
    void select(int position);

    QItemSelectionModel* selectionModel() { return &m_selection; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

private:
    QStringList m_paths;
    QItemSelectionModel m_selection;
};

}  // namespace wl
