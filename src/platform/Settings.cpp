// SPDX-License-Identifier: MIT
#include "Settings.h"

#include "Error.h"
#include "LinkChain.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace wl {

namespace {

// --- The file's text ---------------------------------------------------------------
//
// The file is the one QSettings writes for the application and section names, and it is
// written the way QSettings writes it (the same escapes for keys and values), so either
// can read what the other wrote. The store edits the file line by line instead of letting
// QSettings rewrite it: lines it does not own (comments, other sections, anything a user
// typed) stay as they are, and a write costs one read and one rename, not QSettings'
// lock-file dance with two forced flushes (about 3 ms a keystroke on an ordinary disk).

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Keys: letters, digits, '_', '-' and '.' as they are; '/' as '\'; every other character
// as %XX or %UXXXX.
QByteArray escapeKey(const QString& key)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(key.size() * 3 / 2);
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '-' || u == '.') {
            out += char(u);
        } else if (u == '/') {
            out += '\\';
        } else if (u <= 0xFF) {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(u >> shift) & 15];
        }
    }
    return out;
}

QString unescapeKey(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const QChar c = raw[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || i + 1 >= raw.size()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (raw[first] == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        int value = 0;
        bool ok = first + digits <= raw.size();
        for (int d = 0; ok && d < digits; ++d) {
            const int v = hexValue(raw[first + d]);
            ok = v >= 0;
            value = value * 16 + v;
        }
        if (!ok) {
            out += c;
            ++i;
            continue;
        }
        out += QChar(char16_t(value));
        i = first + digits;
    }
    return out;
}

// Values: C-style escapes for control characters, quotes and backslashes; quoted as a
// whole when they hold ';', ',' or '=' or begin or end with a blank, so the blanks
// survive; a leading '@' doubled (QSettings reserves it for typed values); a text with
// NUL characters wrapped in @String(...).
QByteArray escapeValue(const QString& value)
{
    QString text = value;
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + QLatin1Char(')');
    else if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));

    QString out;
    out.reserve(text.size() + 8);
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ';' || u == ',' || u == '=')
            needsQuotes = true;
        if (escapeNextIfHexDigit && hexValue(c) >= 0) {
            out += QStringLiteral("\\x") + QString::number(u, 16);
            continue;
        }
        escapeNextIfHexDigit = false;
        switch (u) {
            case 0:
                out += QStringLiteral("\\0");
                escapeNextIfHexDigit = true;
                break;
            case '\a':
                out += QStringLiteral("\\a");
                break;
            case '\b':
                out += QStringLiteral("\\b");
                break;
            case '\f':
                out += QStringLiteral("\\f");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\v':
                out += QStringLiteral("\\v");
                break;
            case '"':
            case '\\':
                out += QLatin1Char('\\');
                out += c;
                break;
            default:
                if (u <= 0x1F) {
                    out += QStringLiteral("\\x") + QString::number(u, 16);
                    escapeNextIfHexDigit = true;
                } else {
                    out += c;
                }
        }
    }
    if (needsQuotes || out.startsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char(' '))) {
        out.prepend(QLatin1Char('"'));
        out += QLatin1Char('"');
    }
    return out.toUtf8();
}

// The inverse of escapeValue, lenient with what people type by hand: blanks around an
// unquoted value are dropped, a ';' outside quotes starts a comment, a ',' is kept as it
// is (QSettings would make a list of it, which no key of ours holds).
QString unescapeValue(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    qsizetype keep = 0;  // out is cut back to this after the last quoted or non-blank character
    bool quoted = false;
    qsizetype i = 0;
    while (i < raw.size() && isBlank(raw[i]))
        ++i;
    while (i < raw.size()) {
        const QChar c = raw[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            keep = out.size();
            ++i;
        } else if (c == QLatin1Char('\\')) {
            ++i;
            if (i >= raw.size())
                break;
            const QChar e = raw[i++];
            switch (e.unicode()) {
                case 'a':
                    out += QLatin1Char('\a');
                    break;
                case 'b':
                    out += QLatin1Char('\b');
                    break;
                case 'f':
                    out += QLatin1Char('\f');
                    break;
                case 'n':
                    out += QLatin1Char('\n');
                    break;
                case 'r':
                    out += QLatin1Char('\r');
                    break;
                case 't':
                    out += QLatin1Char('\t');
                    break;
                case 'v':
                    out += QLatin1Char('\v');
                    break;
                case 'x': {
                    uint value = 0;
                    bool any = false;
                    while (i < raw.size() && hexValue(raw[i]) >= 0) {
                        value = (value * 16 + uint(hexValue(raw[i++]))) & 0xFFFF;
                        any = true;
                    }
                    out += any ? QChar(char16_t(value)) : e;
                    break;
                }
                default:
                    if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                        uint value = uint(e.unicode() - '0');
                        while (i < raw.size() && raw[i] >= QLatin1Char('0') &&
                               raw[i] <= QLatin1Char('7'))
                            value = (value * 8 + uint(raw[i++].unicode() - '0')) & 0xFFFF;
                        out += QChar(char16_t(value));
                    } else {
                        out += e;
                    }
            }
            keep = out.size();
        } else if (c == QLatin1Char(';') && !quoted) {
            break;
        } else {
            out += c;
            if (quoted || !isBlank(c))
                keep = out.size();
            ++i;
        }
    }
    out.truncate(keep);

    if (out.startsWith(QLatin1String("@@")))
        out.remove(0, 1);
    else if (out.startsWith(QLatin1String("@String(")) && out.endsWith(QLatin1Char(')')))
        out = out.mid(8, out.size() - 9);
    return out;
}

// One entry of the file's top section (the keys that QSettings keeps under [General]).
struct Entry {
    qsizetype line;
    QString key;
    qsizetype valueStart;  // in the line's text, just after the '='
};

// The file as lines, with the entries of its top section found.
struct IniDocument {
    QList<QByteArray> lines;
    QList<Entry> entries;
    // Where a new entry goes: after the last line of the top section, or -1 when the file
    // has no top section of its own yet.
    qsizetype insertAt = -1;

    explicit IniDocument(const QByteArray& bytes)
    {
        // CR LF, LF and a lone CR all end a line, as in every INI reader; the file is
        // written back with LF.
        QByteArray unified = bytes;
        unified.replace("\r\n", "\n");
        unified.replace('\r', '\n');
        if (!unified.isEmpty())
            lines = unified.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();  // the final line end

        bool inTop = true;  // lines before any section header belong to the top section
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString text = QString::fromUtf8(lines[n]);
            qsizetype start = 0;
            while (start < text.size() && isBlank(text[start]))
                ++start;
            if (start == text.size())
                continue;
            const QChar first = text[start];
            if (first == QLatin1Char('[')) {
                qsizetype end = text.lastIndexOf(QLatin1Char(']'));
                if (end < start)
                    end = text.size();
                const QString name =
                    unescapeKey(QStringView(text).sliced(start + 1, end - start - 1).trimmed());
                inTop = name.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
                if (inTop)
                    insertAt = n + 1;
                continue;
            }
            if (!inTop || first == QLatin1Char(';') || first == QLatin1Char('#'))
                continue;
            const qsizetype equals = text.indexOf(QLatin1Char('='), start);
            if (equals < 0)
                continue;
            entries.append(
                Entry{n, unescapeKey(QStringView(text).sliced(start, equals - start).trimmed()),
                      equals + 1});
            insertAt = n + 1;
        }
    }

    // The entries whose key matches, in file order.
    QList<qsizetype> find(const QString& key) const
    {
        QList<qsizetype> found;
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
                found.append(i);
        return found;
    }

    QString valueOf(const Entry& entry) const
    {
        const QString text = QString::fromUtf8(lines[entry.line]);
        return unescapeValue(QStringView(text).sliced(entry.valueStart));
    }

    // Replaces every entry of key with one line holding text (where the first one was),
    // or adds it to the top section.
    void set(const QString& key, const QString& text)
    {
        const QByteArray line = escapeKey(key) + '=' + escapeValue(text);
        const QList<qsizetype> found = find(key);
        if (!found.isEmpty()) {
            lines[entries[found.first()].line] = line;
            for (qsizetype i = found.size() - 1; i >= 1; --i)
                lines.removeAt(entries[found[i]].line);
        } else if (insertAt >= 0) {
            lines.insert(insertAt, line);
        } else {
            QList<QByteArray> top{QByteArrayLiteral("[General]"), line};
            if (!lines.isEmpty())
                top.append(QByteArray());
            lines = top + lines;
        }
    }

    QByteArray bytes() const
    {
        QByteArray out;
        for (const QByteArray& line : lines) {
            out += line;
            out += '\n';
        }
        return out;
    }
};

// --- The file on disk --------------------------------------------------------------

// A failed system call, described the way the error boxes describe them.
Error systemError(int errnoValue, const QString& path)
{
    return Error(systemErrorText(errnoValue) + QStringLiteral(": ") + path);
}

// The file is a few kilobytes; a file past this is not ours (a link to a /proc file or
// to a disk image), and is treated as unreadable rather than read into memory.
constexpr qsizetype kMaxFileBytes = 16 * 1024 * 1024;

// The end of the chain of links that starts at a name: the name a write replaces, so
// every link on the way stays a link. The end may not exist yet (a first run, or a link
// to a file still to be made). A loop throws, as an open of the name would. The name
// stays bytes: one that is not text in the local encoding is still the file's name.
struct ChainEnd {
    QByteArray path;
    bool linked = false;
    bool exists = false;
    mode_t mode = 0;

    // Whether the end exists, and what it is, as it is now.
    void look()
    {
        struct stat st {};
        exists = ::stat(path.constData(), &st) == 0;
        if (!exists && errno != ENOENT)
            throw systemError(errno, QFile::decodeName(path));
        mode = exists ? st.st_mode : 0;
    }
};

ChainEnd followLinks(const QString& fileName)
{
    const LinkChainEnd end = FollowLinkChain(QFile::encodeName(fileName));
    if (end.error != 0)
        throw systemError(end.error, end.error == ELOOP ? fileName : QFile::decodeName(end.path));
    ChainEnd chain{end.path, end.links > 0};
    chain.look();
    return chain;
}

// Holds an exclusive flock on a lock file beside the settings file while a write
// re-reads and replaces the file. The lock file stays: removing it would let a third
// writer lock a fresh file while the second still holds the old one. When no lock file
// can be made (a read-only folder), the write goes on unlocked and fails on its own; so
// it does when something else holds the lock's name (a link, a FIFO, a folder), which
// is neither followed nor waited on.
class WriteLock {
public:
    explicit WriteLock(const QByteArray& settingsFile)
    {
        const QByteArray path = settingsFile + ".lock";
        m_fd = ::open(path.constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        struct stat st {};
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int m_fd = -1;
};

// Replaces path with bytes in one step: a new file beside it, renamed over it, so a
// reader sees the old file or the new one, never a part of either. The new file keeps
// the old one's permissions.
void replaceFile(const ChainEnd& file, const QByteArray& bytes)
{
    const QString path = QFile::decodeName(file.path);
    // A short name beside the file, so that it fits in the folder however long the
    // file's own name is.
    const qsizetype slash = file.path.lastIndexOf('/');
    QByteArray temp = file.path.left(slash + 1) + ".wordloom-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw systemError(errno, QFileInfo(path).path());

    int failure = 0;
    if (file.exists)
        ::fchmod(fd, file.mode & 07777);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0 && failure == 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno != EINTR)
                failure = errno;
        } else {
            data += written;
            left -= written;
        }
    }
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temp.constData(), file.path.constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temp.constData());
        throw systemError(failure, path);
    }
}

}  // namespace

Settings::Settings()
{
    // Where QSettings keeps the per-user INI file (XDG_CONFIG_HOME or ~/.config), found
    // without a QSettings object: making one reads the file there and then, through any
    // FIFO or device that sits in its place.
    m_fileName = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QLatin1Char('/') + QLatin1String(kSettingsApplication) + QLatin1Char('/') +
                 QLatin1String(kSettingsSection) + QStringLiteral(".ini");
}

Settings::Settings(QString fileName) : m_fileName(std::move(fileName)) {}

QString Settings::ReadSetting(const QString& key, const QString& defaultValue) const
{
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(m_fileName, kMaxFileBytes);
    } catch (const Error&) {
        return defaultValue;  // no file, or none that can be read
    }
    const IniDocument document(bytes);
    const QList<qsizetype> found = document.find(key);
    // A key typed twice by hand: the later line counts, as in any INI reader.
    return found.isEmpty() ? defaultValue : document.valueOf(document.entries[found.last()]);
}

void Settings::WriteSetting(const QString& key, const QString& text)
{
    try {
        // Write through links to the file they lead to, as editors do, so a linked
        // settings file stays linked.
        ChainEnd target = followLinks(m_fileName);
        const QString path = QFile::decodeName(target.path);
        // Refused before the lock is made, so nothing is left beside a FIFO or a device.
        // Told by the name the user knows, and where its links lead.
        const QString named =
            !target.linked ? m_fileName
                           : m_fileName + QStringLiteral(" (a link to ") + path + QLatin1Char(')');
        if (target.exists && S_ISDIR(target.mode))
            throw systemError(EISDIR, named);
        if (target.exists && !S_ISREG(target.mode))
            throw Error(QStringLiteral("Not a regular file: ") + named);

        const qsizetype slash = target.path.lastIndexOf('/');
        const QByteArray folder = slash <= 0 ? QByteArray("/") : target.path.left(slash);
        struct stat folderStat {};
        if (::stat(folder.constData(), &folderStat) != 0 &&
            !QDir().mkpath(QFile::decodeName(folder)))
            throw Error(QStringLiteral("Cannot create the folder: ") + QFile::decodeName(folder));

        const WriteLock lock(target.path);
        // Looked at and read under the lock: another copy of the program may have made
        // or written the file while this one waited.
        target.look();
        if (target.exists && !S_ISREG(target.mode))
            throw Error(QStringLiteral("Not a regular file: ") + named);
        IniDocument document(target.exists ? ReadRegularFile(target.path, path, kMaxFileBytes)
                                           : QByteArray());
        document.set(key, text);
        replaceFile(target, document.bytes());
    } catch (const Error& e) {
        reportFailure(e.description());
    } catch (const std::exception& e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
    }
}

void Settings::reportFailure(const QString& description)
{
    // Once a run: the count field writes on every keystroke, and a box per keystroke
    // would make the window unusable while the disk stays full.
    if (m_writeFailed)
        return;
    m_writeFailed = true;
    if (m_reportFailure)
        m_reportFailure(description);
}

}  // namespace wl
