// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandOptions.h"
#include "cli/OutputFile.h"

#include <QByteArrayView>

namespace wl::cli {

// The window's two file formats, written row by row as the rows are made: text is each
// row followed by CR LF (or LF with --lf); csv is the rows joined by single commas, with
// no quoting and no line end at all.
class RowWriter {
public:
    RowWriter(OutputFile& out, const CommandOptions& options)
        : m_out(out), m_csv(options.format == OutputFormat::Csv), m_lf(options.lf)
    {
    }

    void row(QByteArrayView text)
    {
        if (m_csv) {
            if (m_started)
                m_out.put(',');
            m_started = true;
            m_out.write(text.data(), static_cast<std::size_t>(text.size()));
        } else {
            m_out.write(text.data(), static_cast<std::size_t>(text.size()));
            if (m_lf)
                m_out.put('\n');
            else
                m_out.write("\r\n", 2);
        }
    }

private:
    OutputFile& m_out;
    bool m_csv;
    bool m_lf;
    bool m_started = false;
};

}  // namespace wl::cli
