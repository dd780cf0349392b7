// SPDX-License-Identifier: MIT
#include "ResultsSnapshot.h"

#include "platform/LocalText.h"

namespace wl {

// Reads the rows copied when the snapshot was made, so later changes to the list never show here.
QString ResultsSnapshot::reportCell(int row, int column) const
{
    // Row 1 is m_rows[0]. Any column other than 1 gives the empty text.
    return column == 1 ? DecodeLocal(m_rows[static_cast<size_t>(row - 1)].text) : QString();
}

}  // namespace wl
