// The results list's exports, "Clear Results" and its Delete key.
#include "Form1.h"

namespace wl {

void Form1::PushButton6_Click() {}
void Form1::PushButton8_Click() {}
void Form1::PushButton9_Click() {}
void Form1::PushButton12_Click() {}
void Form1::ListView2_KeyDown(int, Qt::KeyboardModifiers) {}

}  // namespace wl
