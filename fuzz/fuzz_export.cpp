// SPDX-License-Identifier: MIT
// Both exports, written to a file and read back: the text file holds every row followed
// by CR LF and reads again, as a word file, as the rows; the comma-delimited file holds
// the rows joined by commas and, where no row holds a comma, splits back into the rows.
#include "FuzzCheck.h"
#include "generate/RFTSFSO.h"
#include "platform/Steps.h"
#include "results/CommaDelimited.h"
#include "results/ResultsList.h"
#include "results/TextExport.h"
#include "support/FakePlatform.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QList<QByteArray> linesOf(const wl::LineArray& lines)
{
    QList<QByteArray> out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.append(lines.line(i));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Rows are sentences made of word file lines, so they never hold a line end: the
    // input's LF separates rows and its CR bytes are dropped. No input means no rows.
    QList<QByteArray> rows;
    if (size > 0) {
        QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
        bytes.replace("\r", "");
        rows = bytes.split('\n');
    }
    wl::ResultsList list;
    for (const QByteArray& row : rows)
        list.append(row);

    wl::FakePlatform platform;
    const QString textPath = wl::fuzz::scratchFolder().filePath(QStringLiteral("results.txt"));
    wl::Steps steps(platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton6_Click "));
    wl::WriteTextFile(list, textPath, steps);
    FUZZ_CHECK(platform.boxes.isEmpty());

    QByteArray expected;
    for (const QByteArray& row : rows)
        expected += row + "\r\n";
    FUZZ_CHECK_EQ(readAll(textPath), expected);
    // Read as a word file, a saved list gives its rows back; a first row that begins
    // with a byte-order mark loses it, as every word file does.
    if (!rows.isEmpty() && !rows.first().startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK_EQ(linesOf(wl::ReadFileLines(textPath)), rows);

    const QString commaPath = wl::fuzz::scratchFolder().filePath(QStringLiteral("results.csv"));
    platform.answers.push_back(wl::Answer::Yes);  // the file is there from the last input
    wl::WriteCommaDelimited(platform, list, commaPath);
    const QByteArray comma = readAll(commaPath);
    FUZZ_CHECK_EQ(comma, rows.join(','));
    bool anyComma = false;
    for (const QByteArray& row : rows)
        anyComma = anyComma || row.contains(',');
    if (!rows.isEmpty() && !anyComma)
        FUZZ_CHECK_EQ(comma.split(','), rows);
    return 0;
}
