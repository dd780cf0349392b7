// "Load Sample/Example Files".
#include "Form1.h"

namespace wl {

void Form1::PushButton11_Click() {}

}  // namespace wl
