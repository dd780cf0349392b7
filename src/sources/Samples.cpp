#include "Samples.h"

namespace wl {

void RecordSamples(Platform&, Settings&) {}

}  // namespace wl
