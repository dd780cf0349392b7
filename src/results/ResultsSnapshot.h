// SPDX-License-Identifier: MIT
#pragma once

#include "ReportList.h"
#include "ResultsList.h"

#include <vector>

namespace wl {

// The rows of the results list as they were at one moment, read as a one-column report
// list. The clipboard copy works on one: it lets the window handle events while it
// builds the text, and a "Start Generating" or "Clear Results" run meanwhile must not
// mix new rows into the old or cut the copy short. The rows' bytes are shared with the
// list, not copied, and stay while the snapshot lives.
class ResultsSnapshot : public ReportList {
public:
    explicit ResultsSnapshot(const ResultsList& list)
        : m_rows(list.rows()), m_bytes(list.rowBytes())
    {
    }

    int reportColumns() const override { return 1; }
    int reportRows() const override { return static_cast<int>(m_rows.size()); }
    QString reportCell(int row, int column) const override;
    bool reportChecked(int row) const override
    {
        return m_rows[static_cast<size_t>(row - 1)].checked;
    }

private:
    std::vector<ResultsList::Row> m_rows;
    std::vector<std::shared_ptr<const void>> m_bytes;  // the bytes of the rows that are views
};

}  // namespace wl
