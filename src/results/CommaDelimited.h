// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace wl {

class Platform;
class ResultsList;

// "Save As Comma Delimited": asks the overwrite question when something is at path,
// then writes every row's bytes on one line, a single comma after each row but the
// last, no quoting and no line end. Rows that hold commas are written as they are:
// the tools that read these files expect exactly this. Throws Error on any failure;
// the file that was at the path before then stays as it was.
void WriteCommaDelimited(Platform& platform, const ResultsList& list, const QString& path);

}  // namespace wl
