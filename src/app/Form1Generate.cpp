// SPDX-License-Identifier: MIT
// "Start Generating".
#include "Form1.h"

#include "generate/RunMemory.h"
#include "generate/SentenceGenerator.h"
#include "platform/AvailableMemory.h"
#include "platform/Platform.h"
#include "platform/Steps.h"

#include <QCheckBox>
#include <QRadioButton>

namespace wl {

void Form1::PushButton2_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton2_Click "));

    bool noFiles = false;
    steps.run(100, [&] { noFiles = m_sources.count() <= 0; });
    if (noFiles) {
        steps.run(134,
                  [&] { m_platform.messageBox(tr("No files added."), Buttons::Ok, Icon::None); });
        return;
    }
    steps.run(102, [&] { m_results.clear(); });

    // A count outside -32768..32767 is reported and ends the run.
    int count = 0;
    if (!steps.run(104, [&] { count = parsedCount(); }))
        return;

    JoinOptions options;
    options.space = Option1->isChecked();
    options.doubleSpace = Check1->isChecked();

    // A word file larger than the memory the machine has free can never be held: it is
    // refused before it is read, where reading it first took minutes; a large one that fits is read
    // with the window's events handled between its pieces, input aside (nothing can change the list
    // or start a run meanwhile), so the window can still be closed.
    ReadLimits reading;
    reading.maxBytes = m_wordFileMemoryLimit >= 0 ? m_wordFileMemoryLimit : AvailableMemoryBytes();
    reading.pause = [this] { m_platform.pumpEventsWithoutInput(); };
    m_wordFiles.setReadLimits(std::move(reading));

    // The run hands no control to the window once the files are read, so the rows are
    // shown in one go at its end; a run that ends early keeps the rows it made.
    RunRows rows;
    GenerateRows(
        m_sources.paths(), count, options, *m_random, steps, rows,
        [&](double bytes) { return allowRun(bytes, steps); }, &m_wordFiles);
    steps.run(126, [&] { m_results.append(std::move(rows.rows), std::move(rows.bytes)); });
}

bool Form1::allowRun(double bytes, Steps& steps)
{
    const double limit = RowsMemoryLimit(m_resultsMemoryLimit, AvailableMemoryBytes());
    if (RowsFitMemory(bytes, limit))
        return true;
    // Under the count's label: the refusal is part of step 104, which takes the count and
    // decides whether its sentences are made at all. The run's table gives no other step
    // for it, and a label outside the table would send a reader of the error box to a
    // step that does not exist.
    steps.run(104, [&] {
        m_platform.messageBox(
            tr("These sentences could take up to %1 of memory, more than the %2 "
               "that this computer can give them now.\r\rAsk for fewer sentences, "
               "or use word files with shorter lines.")
                .arg(MemorySizeText(bytes), MemorySizeText(limit)),
            Buttons::Ok, Icon::None);
    });
    return false;
}

}  // namespace wl
