// SPDX-License-Identifier: MIT
#include "ResultsList.h"

#include "platform/LocalText.h"

#include <algorithm>

namespace wl {

namespace {

// What the list shows of a row: the whole text up to kShownRowBytes, else its start and
// an ellipsis. Laying out a line of millions of characters takes the view seconds and
// gigabytes (and a row of hundreds of millions crashes it), and nobody reads that far
// in a list; the row itself keeps every byte for the exports and the clipboard.
QString shownText(const QByteArray& text)
{
    if (text.size() <= kShownRowBytes)
        return DecodeLocal(text);
    qsizetype cut = kShownRowBytes;
    // Never split a UTF-8 sequence: back off over its continuation bytes.
    for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return DecodeLocal(text.first(cut)) + QChar(0x2026);
}

}  // namespace

ResultsList::ResultsList(QObject* parent) : QAbstractListModel(parent), m_selection(this) {}

void ResultsList::setChecked(int position, bool checked)
{
    m_rows[static_cast<size_t>(position - 1)].checked = checked;
    const QModelIndex changed = index(position - 1);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

void ResultsList::append(QByteArray text)
{
    // Room first: running out of memory then leaves the list and its views as they were,
    // not halfway through an insertion.
    if (m_rows.size() == m_rows.capacity())
        m_rows.reserve(std::max<size_t>(16, m_rows.capacity() * 2));
    beginInsertRows(QModelIndex(), count(), count());
    m_rows.push_back(Row{std::move(text), false});
    endInsertRows();
}

void ResultsList::append(std::vector<QByteArray>&& texts, std::shared_ptr<const void> bytes)
{
    if (texts.empty())
        return;
    m_rows.reserve(m_rows.size() + texts.size());
    if (bytes)
        m_bytes.push_back(std::move(bytes));
    beginInsertRows(QModelIndex(), count(), count() + static_cast<int>(texts.size()) - 1);
    for (QByteArray& text : texts)
        m_rows.push_back(Row{std::move(text), false});
    endInsertRows();
}

void ResultsList::remove(int position)
{
    if (position < 1 || position > count())
        return;
    beginRemoveRows(QModelIndex(), position - 1, position - 1);
    m_rows.erase(m_rows.begin() + (position - 1));
    if (m_rows.empty())
        m_bytes.clear();
    endRemoveRows();
}

void ResultsList::clear()
{
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_bytes.clear();
    endResetModel();
}

int ResultsList::currentPosition() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void ResultsList::select(int position)
{
    m_selection.setCurrentIndex(index(position - 1),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ResultsList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ResultsList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return shownText(row.text);
    if (role == Qt::CheckStateRole)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ResultsList::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= count() || role != Qt::CheckStateRole)
        return false;
    setChecked(index.row() + 1, value.toInt() == Qt::Checked);
    return true;
}

QVariant ResultsList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Result(s)");
    return {};
}

Qt::ItemFlags ResultsList::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

QString ResultsList::reportCell(int row, int column) const
{
    // The one column is the row's text, decoded as the screen shows it.
    return column == 1 ? DecodeLocal(text(row)) : QString();
}

}  // namespace wl
