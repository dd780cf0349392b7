// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace wl {

class ResultsList;
class Steps;

// Steps 128 to 136 of "Save Results As Text File": every row's bytes followed by CR LF,
// in list order, nothing else. A file that cannot be created (128), a write that fails
// (132) or a close that fails (136) is reported once and ends the export, and the file
// that was at the path before stays as it was.
void WriteTextFile(const ResultsList& list, const QString& path, Steps& steps);

}  // namespace wl
