// "Help" and "?".
#include "Form1.h"

namespace wl {

void Form1::PushButton7_Click() {}
void Form1::PushButton13_Click() {}

}  // namespace wl
