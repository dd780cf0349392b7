// SPDX-License-Identifier: MIT
#include "IniText.h"

namespace wl {

namespace {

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

// The character of the escape that starts at raw[i] (just after its backslash), as
// QSettings writes them: \a \b \f \n \r \t \v, \x with hex digits, \ with octal digits;
// any other character stands for itself. i ends after the escape.
QChar unescapeOne(QStringView raw, qsizetype& i)
{
    const QChar e = raw[i++];
    switch (e.unicode()) {
        case 'a':
            return QLatin1Char('\a');
        case 'b':
            return QLatin1Char('\b');
        case 'f':
            return QLatin1Char('\f');
        case 'n':
            return QLatin1Char('\n');
        case 'r':
            return QLatin1Char('\r');
        case 't':
            return QLatin1Char('\t');
        case 'v':
            return QLatin1Char('\v');
        case 'x': {
            uint value = 0;
            bool any = false;
            while (i < raw.size() && hexValue(raw[i]) >= 0) {
                value = (value * 16 + uint(hexValue(raw[i++]))) & 0xFFFF;
                any = true;
            }
            return any ? QChar(char16_t(value)) : e;
        }
        default:
            break;
    }
    if (e < QLatin1Char('0') || e > QLatin1Char('7'))
        return e;
    uint value = uint(e.unicode() - '0');
    while (i < raw.size() && raw[i] >= QLatin1Char('0') && raw[i] <= QLatin1Char('7'))
        value = (value * 8 + uint(raw[i++].unicode() - '0')) & 0xFFFF;
    return QChar(char16_t(value));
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
            out += unescapeOne(raw, i);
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

}  // namespace

IniText::IniText(const QByteArray& bytes)
{
    // The file is written back with LF.
    QByteArray unified = bytes;
    unified.replace("\r\n", "\n");
    unified.replace('\r', '\n');
    if (!unified.isEmpty())
        m_lines = unified.split('\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();  // the final line end

    bool inTop = true;  // lines before any section header belong to the top section
    for (qsizetype n = 0; n < m_lines.size(); ++n) {
        const QString text = QString::fromUtf8(m_lines[n]);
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
                m_insertAt = n + 1;
            continue;
        }
        if (!inTop || first == QLatin1Char(';') || first == QLatin1Char('#'))
            continue;
        const qsizetype equals = text.indexOf(QLatin1Char('='), start);
        if (equals < 0)
            continue;
        m_entries.append(Entry{
            n, unescapeKey(QStringView(text).sliced(start, equals - start).trimmed()), equals + 1});
        m_insertAt = n + 1;
    }
}

QList<qsizetype> IniText::find(const QString& key) const
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
            found.append(i);
    return found;
}

std::optional<QString> IniText::value(const QString& key) const
{
    const QList<qsizetype> found = find(key);
    if (found.isEmpty())
        return std::nullopt;
    const Entry& entry = m_entries[found.last()];
    const QString text = QString::fromUtf8(m_lines[entry.line]);
    return unescapeValue(QStringView(text).sliced(entry.valueStart));
}

void IniText::set(const QString& key, const QString& text)
{
    const QByteArray line = escapeKey(key) + '=' + escapeValue(text);
    const QList<qsizetype> found = find(key);
    if (!found.isEmpty()) {
        m_lines[m_entries[found.first()].line] = line;
        for (qsizetype i = found.size() - 1; i >= 1; --i)
            m_lines.removeAt(m_entries[found[i]].line);
    } else if (m_insertAt >= 0) {
        m_lines.insert(m_insertAt, line);
    } else {
        QList<QByteArray> top{QByteArrayLiteral("[General]"), line};
        if (!m_lines.isEmpty())
            top.append(QByteArray());
        m_lines = top + m_lines;
    }
    // The entries now stand on other lines: a second edit reads the text anew.
    *this = IniText(bytes());
}

QByteArray IniText::bytes() const
{
    QByteArray out;
    for (const QByteArray& line : m_lines) {
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace wl
