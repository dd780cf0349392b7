// Reordering the source list: Move Up, Move Down and dragging.
#include "Form1.h"

namespace wl {

void Form1::PushButton4_Click() {}
void Form1::PushButton5_Click() {}
void Form1::ListView1_MouseDown(QMouseEvent*) {}
void Form1::ListView1_ItemClick(int) {}
void Form1::ListView1_MouseMove(QMouseEvent*) {}
void Form1::ListView1_MouseUp(QMouseEvent*) {}

}  // namespace wl
