// SPDX-License-Identifier: MIT
#pragma once

#include "ReportList.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QItemSelectionModel>

#include <memory>
#include <vector>

namespace wl {

// The most of a row's bytes that the list shows; a longer row shows its start and "…".
inline constexpr qsizetype kShownRowBytes = 4000;

// The rows of ListView2: each row's bytes, exactly as the word files gave them (shown
// decoded), and its checked flag, shown as a tick box the user can set and clear.
// Positions count from 1. The clipboard copy reads it as a one-column report list.
class ResultsList : public QAbstractListModel, public ReportList {
    Q_OBJECT
public:
    struct Row {
        QByteArray text;
        bool checked = false;
    };

    explicit ResultsList(QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_rows.size()); }
    const QByteArray& text(int position) const
    {
        return m_rows[static_cast<size_t>(position - 1)].text;
    }
    bool checked(int position) const { return m_rows[static_cast<size_t>(position - 1)].checked; }
    void setChecked(int position, bool checked);
    const std::vector<Row>& rows() const { return m_rows; }
    // What holds the bytes of rows that are views: whoever keeps a copy of the rows
    // keeps these with them.
    const std::vector<std::shared_ptr<const void>>& rowBytes() const { return m_bytes; }

    void append(QByteArray text);
    // Appends many rows with one notification: a run of 65,534 rows shows at once.
    // Rows that are views of bytes held elsewhere (QByteArray::fromRawData) come with
    // `bytes`, which holds them: the list keeps it until it lets go of every row.
    void append(std::vector<QByteArray>&& texts, std::shared_ptr<const void> bytes = {});
    // Removes the row at position; a position outside the list changes nothing.
    void remove(int position);
    void clear();

    // The position of the current (selected) row, or 0 when there is none.
    int currentPosition() const;
    void select(int position);
    QItemSelectionModel* selectionModel() { return &m_selection; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int reportColumns() const override { return 1; }
    int reportRows() const override { return count(); }
    QString reportCell(int row, int column) const override;
    bool reportChecked(int row) const override { return checked(row); }

private:
    std::vector<Row> m_rows;
    std::vector<std::shared_ptr<const void>> m_bytes;
    QItemSelectionModel m_selection;
};

}  // namespace wl
