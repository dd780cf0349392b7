// SPDX-License-Identifier: MIT
#include "Sweep.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <cerrno>

namespace wl::test {

// Each log line is read as a call number, a call name and then any error names, all separated by
// single spaces; "12 write EIO ENOSPC" gives number 12, name write and errors EIO and ENOSPC. A
// log that cannot be opened gives an empty list.
QList<FileCall> ReadFileCalls(const QString& logPath)
{
    QFile log(logPath);
    QList<FileCall> calls;
    if (!log.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        // This skips blank lines, including the empty piece after the final newline, and any line
        // without a name.
        if (words.size() < 2)
            continue;
        FileCall call;
        call.number = words[0].toLong();
        call.name = QString::fromLatin1(words[1]);
        for (qsizetype i = 2; i < words.size(); ++i)
            if (!words[i].isEmpty())
                call.errors.append(QString::fromLatin1(words[i]));
        calls.append(call);
    }
    return calls;
}

// A call with no errors adds no row, but it is still counted among the calls and named in the
// printed list.
void AddSweepRows(const QString& pathName, const QList<FileCall>& calls)
{
    QTest::addColumn<long>("at");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");
    int faults = 0;
    QStringList names;
    for (const FileCall& call : calls) {
        names.append(call.name);
        for (const QString& error : call.errors) {
            QTest::addRow("%ld %s %s", call.number, qPrintable(call.name), qPrintable(error))
                << call.number << call.name << error;
            ++faults;
        }
    }
    qInfo("%s: %lld calls swept, %d faults: %s", qPrintable(pathName),
          static_cast<long long>(calls.size()), faults, qPrintable(names.join(QLatin1Char(' '))));
}

bool FailedAsRecorded(const QString& logPath, long at, const QString& call)
{
    // The first entry with that number decides the result. If no call has that number, the result
    // is false.
    for (const FileCall& made : ReadFileCalls(logPath))
        if (made.number == at)
            return made.name == call;
    return false;
}

namespace {
// These counters are shared by every test function in the process, and SweptEnough reads them in
// cleanupTestCase.
int sweptRows = 0;
int skippedRows = 0;
}  // namespace

void CountSweptRow(bool asRecorded)
{
    ++(asRecorded ? sweptRows : skippedRows);
}

bool SweptEnough()
{
    if (skippedRows > 0)
        qInfo("%d rows skipped: their calls came otherwise in every attempt", skippedRows);
    // With 3 of 12 rows skipped, 12 <= 12 passes; with 4 of 12 skipped, 16 > 12 fails. When no
    // rows ran at all, the check passes.
    return skippedRows * 4 <= sweptRows + skippedRows;
}

bool MustBeRetried(const QString& error)
{
    return error == QLatin1String("EINTR") || error == QLatin1String("SHORT");
}

QString DescriptionOf(const QString& error)
{
    static const QList<std::pair<QString, int>> known = {
        {QStringLiteral("EIO"), EIO},       {QStringLiteral("ENOSPC"), ENOSPC},
        {QStringLiteral("EDQUOT"), EDQUOT}, {QStringLiteral("EACCES"), EACCES},
        {QStringLiteral("EINTR"), EINTR},   {QStringLiteral("ENOMEM"), ENOMEM},
        {QStringLiteral("EPERM"), EPERM},   {QStringLiteral("ENOLCK"), ENOLCK}};
    for (const auto& [name, value] : known)
        if (name == error)
            return systemErrorText(value);
    // A name outside the table, such as SHORT, comes back unchanged, so a message is checked for
    // that name itself.
    return error;
}

QStringList FolderNames(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

FileState StateOf(const QString& path)
{
    FileState state;
    struct stat st {};
    // lstat describes a symbolic link itself. If it fails, the state keeps exists false and every
    // other field at zero.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.exists = true;
    state.mode = st.st_mode;
    state.owner = st.st_uid;
    state.group = st.st_gid;
    state.links = st.st_nlink;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    return state;
}

QString Describe(const FileState& state)
{
    if (!state.exists)
        return QStringLiteral("(no file)");
    // The mode is printed in octal. Only the first 80 bytes are shown, percent-encoded except for
    // space, CR, LF and comma.
    return QStringLiteral("mode %1 owner %2:%3 links %4 bytes \"%5\"")
        .arg(state.mode, 0, 8)
        .arg(state.owner)
        .arg(state.group)
        .arg(state.links)
        .arg(QString::fromLatin1(state.bytes.left(80).toPercentEncoding(" \r\n,")));
}

int OpenDescriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                .size());
}

}  // namespace wl::test
