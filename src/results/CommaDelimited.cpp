// SPDX-License-Identifier: MIT
#include "CommaDelimited.h"

#include "OverwriteQuestion.h"
#include "ResultsList.h"
#include "platform/SafeReplace.h"

namespace wl {

void WriteCommaDelimited(Platform& platform, const ResultsList& list, const QString& path)
{
    if (!ConfirmOverwrite(platform, path))
        return;
    SafeReplace file;
    file.open(path);
    // Rows are counted in 32 bits: a double-spaced run of 32,767 sentences has 65,534.
    const qint32 n = list.count();
    for (qint32 i = 1; i <= n; ++i) {
        file.write(list.text(i));
        // The row without a comma is the one at the list's current end.
        if (i != list.count())
            file.write(",", 1);
    }
    file.commit();
}

}  // namespace wl
