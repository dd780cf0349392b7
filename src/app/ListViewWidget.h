// SPDX-License-Identifier: MIT
#pragma once

#include <QTreeView>

#include <functional>

namespace wl {

// The key code of a key press as the list handlers know it (the Delete key is 46,
// Backspace 8, letters and digits their upper-case character code); 0 for other keys.
int WindowsKeyCode(int qtKey);

inline constexpr int kDeleteKeyCode = 46;

// A one-column report list that hands its events to the window's handlers: presses,
// item clicks, moves, releases, double-clicks, keys, drag-over and drops.
class ListViewWidget : public QTreeView {
    Q_OBJECT
public:
    explicit ListViewWidget(QWidget* parent = nullptr);

    // The entry under a point in the list's own coordinates: its position, or 0.
    int positionAt(const QPoint& point) const;
    // Scrolls the entry at position into view (no scrolling when it is visible already).
    void scrollToPosition(int position);

    // Whether the pointer over an entry whose text the column cuts shows the whole text as
    // a tip (elsewhere the list's own tip shows).
    bool tipsForCutEntries = false;
    // Whether the entry at position is drawn cut short in its column.
    bool isCut(int position) const;

    // Whether the list's own mouse handling selects as the pointer drags (after
    // onMouseMove) and at the release, as it does after a press on the entry already
    // selected or on no entry. A press selects either way.
    bool listSelectsByDragging = true;

    std::function<void(QMouseEvent*)> onMouseDown;
    std::function<void(int position)> onItemClick;
    // Moves over the rows, in the coordinates of the rows' area.
    std::function<void(QMouseEvent*)> onMouseMove;
    // Moves over the rest of the list: its header, its scroll bars and its frame.
    std::function<void()> onMouseMoveAroundRows;
    std::function<void(QMouseEvent*)> onMouseUp;
    std::function<void()> onDoubleClick;
    std::function<void(int keyCode, Qt::KeyboardModifiers modifiers)> onKeyDown;
    std::function<void(QDragMoveEvent*)> onDragOver;
    std::function<void(QDropEvent*)> onDrop;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};

}  // namespace wl
