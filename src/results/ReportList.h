// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace wl {

// What the clipboard copy reads of a list view: its columns, its rows, the text of each
// cell and each row's tick. Positions count from 1. The copy lets the window handle
// events between cells, so the row count may drop under it; it asks again before every
// cell rather than trusting a count read earlier.
class ReportList {
public:
    virtual ~ReportList() = default;

    virtual int reportColumns() const = 0;
    virtual int reportRows() const = 0;
    // Column 1 is the row's own text, columns 2 and up its sub-items.
    virtual QString reportCell(int row, int column) const = 0;
    virtual bool reportChecked(int row) const = 0;
};

}  // namespace wl
