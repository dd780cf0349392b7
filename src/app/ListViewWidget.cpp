// SPDX-License-Identifier: MIT
#include "ListViewWidget.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>

namespace wl {

int WindowsKeyCode(int qtKey)
{
    switch (qtKey) {
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Insert:
            return 45;
        default:
            break;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    return 0;
}

ListViewWidget::ListViewWidget(QWidget* parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // The list's own drag of entries stays off; drops of files from outside stay on.
    setDragEnabled(false);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setMouseTracking(true);
    // The header and the scroll bars are widgets of their own, laid over the list's
    // frame beside the rows' area: the pointer can reach them straight from a button, so
    // they answer its moves themselves. Moves they do not track would pass them by and
    // end on the window's canvas, which leaves them to the list it finds there.
    for (QWidget* part : findChildren<QWidget*>()) {
        if (part == viewport() || viewport()->isAncestorOf(part))
            continue;
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }
}

bool ListViewWidget::event(QEvent* event)
{
    // Events of the rows' area arrive through viewportEvent; what comes here was aimed at
    // the frame, the corner between the scroll bars, or passed on by a part.
    switch (event->type()) {
        case QEvent::MouseMove:
            if (onMouseMoveAroundRows)
                onMouseMoveAroundRows();
            break;
        // A drag over the header, a scroll bar or the frame is over the list all the same
        // (those parts take no drops of their own, so Qt hands the drag to the list).
        case QEvent::DragEnter:
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        case QEvent::DragMove:
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        default:
            break;
    }
    return QTreeView::event(event);
}

bool ListViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched != viewport() && onMouseMoveAroundRows) {
        const auto* part = qobject_cast<QWidget*>(watched);
        if (part && isAncestorOf(part) && !viewport()->isAncestorOf(part))
            onMouseMoveAroundRows();
    }
    return QTreeView::eventFilter(watched, event);
}

QItemSelectionModel::SelectionFlags ListViewWidget::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const
{
    // After a press on the selected entry Qt selects at the release, wherever the pointer
    // is then: over another entry once the list has scrolled, over nothing below the rows.
    if (!listSelectsByDragging && event && event->type() == QEvent::MouseButtonRelease)
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

int ListViewWidget::positionAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() + 1 : 0;
}

void ListViewWidget::scrollToPosition(int position)
{
    if (model() && position >= 1 && position <= model()->rowCount())
        scrollTo(model()->index(position - 1, 0), QAbstractItemView::EnsureVisible);
}

bool ListViewWidget::isCut(int position) const
{
    if (!model() || position < 1 || position > model()->rowCount())
        return false;
    const QModelIndex index = model()->index(position - 1, 0);
    // Rows are one line high: a name with a line break in it shows its first line only,
    // however wide the column.
    const QString text = index.data(Qt::DisplayRole).toString();
    for (const QChar lineBreak :
         {QChar(u'\n'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        if (text.contains(lineBreak))
            return true;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The room the column gives the entry against the room its whole text would take.
    return itemDelegateForIndex(index)->sizeHint(option, index).width() > visualRect(index).width();
}

bool ListViewWidget::viewportEvent(QEvent* event)
{
    if (tipsForCutEntries && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int position = positionAt(help->pos());
        if (isCut(position)) {
            const QModelIndex index = model()->index(position - 1, 0);
            // A tip that looks like markup is shown as markup; a name is shown as named.
            const QString path = index.data(Qt::DisplayRole).toString();
            const QString tip = Qt::mightBeRichText(path)
                                    ? Qt::convertFromPlainText(path, Qt::WhiteSpaceNoWrap)
                                    : path;
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
            return true;
        }
    }
    return QTreeView::viewportEvent(event);
}

void ListViewWidget::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    const int position = positionAt(event->position().toPoint());
    // A press on no entry clears the selection, as in the list control the window stands
    // in for (Qt keeps it in a single-selection list): Delete or a double-click there
    // then removes nothing, where the pointer shows no entry to remove.
    if (position == 0 && selectionModel())
        selectionModel()->clearSelection();
    if (onMouseDown)
        onMouseDown(event);
    if (position > 0 && onItemClick)
        onItemClick(position);
}

void ListViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (onMouseMove)
        onMouseMove(event);
    if (listSelectsByDragging)
        QTreeView::mouseMoveEvent(event);
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (onMouseUp)
        onMouseUp(event);
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        onDoubleClick();
}

void ListViewWidget::keyPressEvent(QKeyEvent* event)
{
    const int code = WindowsKeyCode(event->key());
    if (onKeyDown)
        onKeyDown(code, event->modifiers());
    if (code == kDeleteKeyCode) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ListViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
    if (onDragOver)
        onDragOver(event);
    else
        event->ignore();
}

void ListViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
    if (onDragOver)
        onDragOver(event);
    else
        event->ignore();
}

void ListViewWidget::dropEvent(QDropEvent* event)
{
    if (onDrop)
        onDrop(event);
    else
        event->ignore();
}

}  // namespace wl
