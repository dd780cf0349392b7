// SPDX-License-Identifier: MIT
// Reordering the source list: Move Up, Move Down and dragging.
#include "Form1.h"

#include "ListViewWidget.h"
#include "platform/FileTests.h"
#include "platform/Platform.h"
#include "platform/Steps.h"
#include "sources/Reorder.h"

#include <QCursor>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

namespace wl {

namespace {

// The last steps of both buttons: the moved entry is brought into view, and the list
// takes the focus so the arrow keys and the next press act on it.
void showMoved(Steps& steps, ListViewWidget* list, const MoveResult& moved)
{
    if (moved.position > 0)
        steps.run(102, [&] { list->scrollToPosition(moved.position); });
    if (moved.focus)
        steps.run(104, [&] { list->setFocus(Qt::OtherFocusReason); });
}

}  // namespace

void Form1::PushButton4_Click()
{
    // A folder import pumps events while the busy pointer shows; the buttons must not
    // rebuild entries under it, and a click then leaves even the focus alone.
    if (isBusy())
        return;
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton4_Click "));
    MoveResult moved;
    steps.run(100, [&] { moved = MoveUp(m_sources); });
    showMoved(steps, ListView1, moved);
}

void Form1::PushButton5_Click()
{
    if (isBusy())
        return;
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton5_Click "));
    MoveResult moved;
    steps.run(100, [&] { moved = MoveDown(m_sources); });
    showMoved(steps, ListView1, moved);
}

void Form1::ListView1_MouseDown(QMouseEvent*)
{
    m_dragFlag = true;
}

void Form1::ListView1_ItemClick(int)
{
    // Read at every click, so a cursor file replaced while the program runs is used at
    // once. Without a readable file the list keeps the pointer it has: the drag itself
    // does not need the picture. An icon file carries no hotspot; QCursor puts it in the
    // centre, where the picture is drawn around it.
    const QPixmap image(programFolder() + QDir::separator() + QStringLiteral("drag.ico"));
    if (!image.isNull())
        ListView1->setCursor(QCursor(image));
    // The list's own drag of entries would carry the entry off as a copy; dragging here
    // exchanges texts instead. Dropping files from outside stays on.
    ListView1->setDragEnabled(false);
    const int current = m_sources.currentPosition();
    m_draggedEntry =
        current > 0 ? QPersistentModelIndex(m_sources.index(current - 1)) : QPersistentModelIndex();
}

void Form1::ListView1_MouseMove(QMouseEvent* event)
{
    if (!isBusy())
        m_platform.setPointer(PointerKind::Default);
    if (!m_dragFlag)
        return;
    const int target = ListView1->positionAt(event->position().toPoint());
    // The recorded entry follows its row through inserts and removals; once it has left
    // the list (Move Up/Down rebuild the moved entry, removal deletes it) the index is
    // invalid and the drag waits for the next item click.
    const int dragged = m_draggedEntry.isValid() ? m_draggedEntry.row() + 1 : 0;
    const int moved = ExchangeDragged(m_sources, dragged, target);
    if (moved == 0)
        return;
    m_draggedEntry = QPersistentModelIndex(m_sources.index(moved - 1));
    const int scroll = AutoScrollPosition(moved, m_sources.count(), screenRow(event));
    if (scroll > 0)
        ListView1->scrollToPosition(scroll);
}

int Form1::screenRow(const QMouseEvent* event) const
{
    // The thresholds are rows of the screen, not of the window, as the desktop reports
    // the pointer; the event's own global position is the one of this move.
    if (m_platform.knowsScreenPositions())
        return static_cast<int>(std::floor(event->globalPosition().y()));
    // Where the desktop keeps screen positions to itself, a "global" position is only
    // relative to the window. The pointer's place in the list then counts from where the
    // window would stand had it been placed as elsewhere, so the thresholds keep their
    // rows in the designed window's pixels.
    const QPointF inWindow = ListView1->viewport()->mapTo(this, event->position());
    return m_screenOrigin.y() + static_cast<int>(std::floor(inWindow.y()));
}

void Form1::ListView1_MouseUp(QMouseEvent*)
{
    m_dragFlag = false;
    ListView1->setCursor(Qt::ArrowCursor);
}

}  // namespace wl
