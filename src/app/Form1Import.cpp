// Filling and emptying the source list: folder import, drops, removal, clearing.
#include "Form1.h"

#include <QDropEvent>

namespace wl {

void Form1::PushButton3_Click() {}
void Form1::PushButton10_Click() {}
void Form1::ListView1_OLEDragOver(QDragMoveEvent* event)
{
    event->ignore();
}
void Form1::ListView1_OLEDragDrop(QDropEvent* event)
{
    event->ignore();
}
void Form1::ListView1_DblClick() {}
void Form1::ListView1_KeyDown(int, Qt::KeyboardModifiers) {}

}  // namespace wl
