// "Start Generating".
#include "Form1.h"

#include "generate/CountText.h"
#include "generate/SentenceGenerator.h"
#include "platform/Platform.h"
#include "platform/Steps.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace wl {

void Form1::PushButton2_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton2_Click "));

    bool noFiles = false;
    steps.run(100, [&] { noFiles = m_sources.count() <= 0; });
    if (noFiles) {
        steps.run(134, [&] {
            m_platform.messageBox(QStringLiteral("No files added."), Buttons::Ok, Icon::None);
        });
        return;
    }
    steps.run(102, [&] { m_results.clear(); });

    // A count outside -32768..32767 is reported and ends the run.
    int count = 0;
    if (!steps.run(104, [&] { count = ParseCount16(Text1->text(), LocaleDecimalSeparator()); }))
        return;

    JoinOptions options;
    options.space = Option1->isChecked();
    options.doubleSpace = Check1->isChecked();

    // The run never yields to the window, so the rows are shown in one go at its end; a
    // run that ends early keeps the rows it made.
    std::vector<QByteArray> rows;
    rows.reserve(static_cast<size_t>(std::max(count, 0)) * (options.doubleSpace ? 2 : 1));
    GenerateRows(m_sources.paths(), count, options, *m_random, steps,
                 [&rows](QByteArray&& row) { rows.push_back(std::move(row)); });
    m_results.append(std::move(rows));
}

}  // namespace wl
