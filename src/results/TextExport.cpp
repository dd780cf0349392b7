// SPDX-License-Identifier: MIT
#include "TextExport.h"

#include "ResultsList.h"
#include "platform/SafeReplace.h"
#include "platform/Steps.h"

namespace wl {

void WriteTextFile(const ResultsList& list, const QString& path, Steps& steps)
{
    SafeReplace file;
    if (!steps.run(128, [&] { file.open(path); }))
        return;

    // Rows are counted in 32 bits: a double-spaced run of 32,767 sentences has 65,534.
    qint32 n = 0;
    steps.run(130, [&] { n = list.count(); });
    for (qint32 i = 1; i <= n; ++i) {
        const bool written = steps.run(132, [&] {
            file.write(list.text(i));
            file.write("\r\n", 2);
            // The last row is written once its bytes are with the system.
            if (i == n)
                file.flush();
        });
        // One report is enough: the rows after a failed write would fail the same way.
        if (!written)
            return;
    }
    steps.run(136, [&] { file.commit(); });
}

}  // namespace wl
