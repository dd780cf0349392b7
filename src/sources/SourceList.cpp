// SPDX-License-Identifier: MIT
#include "SourceList.h"

#include "platform/LocalText.h"

namespace wl {

// The selection model is built over this model, so the current entry can be set and read without a
// view.
SourceList::SourceList(QObject* parent) : QAbstractListModel(parent), m_selection(this) {}

void SourceList::append(const QString& path)
{
    beginInsertRows(QModelIndex(), count(), count());
    m_paths.append(path);
    endInsertRows();
}

void SourceList::append(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The new rows run from the old count onward: with 3 entries and 2 paths, rows 3 to 4 are
    // announced, matching where QStringList::append puts them.
    beginInsertRows(QModelIndex(), count(), count() + static_cast<int>(paths.size()) - 1);
    m_paths.append(paths);
    endInsertRows();
}

void SourceList::insert(int position, const QString& path)
{
    // Positions count from 1, so position 1 inserts before the first entry and count() + 1
    // appends.
    beginInsertRows(QModelIndex(), position - 1, position - 1);
    m_paths.insert(position - 1, path);
    endInsertRows();
}

void SourceList::remove(int position)
{
    beginRemoveRows(QModelIndex(), position - 1, position - 1);
    m_paths.removeAt(position - 1);
    endRemoveRows();
}

void SourceList::clear()
{
    // Skipping an empty list avoids a model reset that would clear the view's selection and scroll
    // state for nothing.
    if (m_paths.isEmpty())
        return;
    beginResetModel();
    m_paths.clear();
    endResetModel();
}

void SourceList::setText(int position, const QString& path)
{
    m_paths[position - 1] = path;
    const QModelIndex changed = index(position - 1);
    // Only the display role is announced, though the edit role reads the same stored path.
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

int SourceList::currentPosition() const
{
    // A selected row wins: with row 1 selected the result is 2. Otherwise the current index counts
    // only while it is also selected, so a focused but unselected entry gives 0.
    const QModelIndexList rows = m_selection.selectedRows();
    if (!rows.isEmpty())
        return rows.first().row() + 1;
    const QModelIndex current = m_selection.currentIndex();
    return current.isValid() && m_selection.isSelected(current) ? current.row() + 1 : 0;
}

void SourceList::select(int position)
{
    m_selection.setCurrentIndex(index(position - 1),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int SourceList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SourceList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    // A name with bytes that are no text is shown escaped (the list's own drawing shows
    // the controls of any other name); the entry keeps the name that opens the file.
    if (role == Qt::DisplayRole) {
        const QString& path = m_paths.at(index.row());
        // The display role shows escaped text only when the name's bytes differ from its UTF-8
        // form; the edit role always gives the stored path.
        return FileNameBytes(path) == path.toUtf8() ? path : ShownFileName(path);
    }
    if (role == Qt::EditRole)
        return m_paths.at(index.row());
    return {};
}

QVariant SourceList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Text File(s)");
    return {};
}

Qt::ItemFlags SourceList::flags(const QModelIndex& index) const
{
    // The invalid index, the area outside any row, takes drops; the rows themselves do not.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace wl
