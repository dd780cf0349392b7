#pragma once

#include <QString>

namespace wl {

class Platform;
class Settings;

// Records the full paths of the files in the program's "Samples" folder under
// "Snapshot", scrambled. Start-up calls it when "Snapshot" is empty.
void RecordSamples(Platform& platform, Settings& settings);

}  // namespace wl
