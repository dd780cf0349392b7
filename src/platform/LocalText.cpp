// SPDX-License-Identifier: MIT
#include "LocalText.h"

#include <QChar>
#include <QStringDecoder>

namespace wl {

namespace {

// The length of the UTF-8 sequence at bytes[at] and its code point; 0 when the bytes
// there are no valid sequence (stray, overlong, surrogate or past U+10FFFF).
int decodeOne(QByteArrayView bytes, qsizetype at, char32_t& code)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    const int length = Utf8SequenceLength(lead);
    if (length <= 1) {
        code = lead;
        return length;
    }
    // By length: the bits of the lead that belong to the code point, and the least code
    // point that needs that many bytes (a smaller one is an overlong form).
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    code = lead & kLeadBits[length];
    const char32_t min = kLeast[length];
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool startsWith(QByteArrayView bytes, const char* mark, qsizetype size)
{
    return bytes.size() >= size && QByteArrayView(bytes.data(), size) == QByteArrayView(mark, size);
}

bool shownAsEscape(char32_t c)
{
    // Controls and every format character (direction marks and overrides, joiners, the
    // byte-order mark, tag characters) can move the cursor, reorder the text around them
    // or hide themselves; line and paragraph separators break a line; soft hyphens and
    // Hangul fillers show nothing.
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return c == 0xAD || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 ||
                   (c >= 0x2060 && c <= 0x206F) || (c >= 0xFFF9 && c <= 0xFFFB);
    }
}

QString escaped(char32_t code)
{
    if (code < 0x80)
        return QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
    if (code <= 0xFFFF)
        return QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(uint(code), 8, 16, QLatin1Char('0'));
}

}  // namespace

int Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

ByteOrderMark ByteOrderMarkOf(QByteArrayView text)
{
    if (startsWith(text, "\xFF\xFE", 2))
        return ByteOrderMark::Utf16LE;
    if (startsWith(text, "\xFE\xFF", 2))
        return ByteOrderMark::Utf16BE;
    if (startsWith(text, "\xEF\xBB\xBF", 3))
        return ByteOrderMark::Utf8;
    return ByteOrderMark::None;
}

qsizetype ByteOrderMarkLength(ByteOrderMark mark)
{
    switch (mark) {
        case ByteOrderMark::Utf8:
            return 3;
        case ByteOrderMark::Utf16LE:
        case ByteOrderMark::Utf16BE:
            return 2;
        case ByteOrderMark::None:
            break;
    }
    return 0;
}

QString ShownName(QByteArrayView bytes)
{
    QString shown;
    shown.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        const int length = decodeOne(bytes, at, code);
        if (length == 0) {
            shown += QStringLiteral("\\x%1").arg(uint(static_cast<unsigned char>(bytes[at])), 2, 16,
                                                 QLatin1Char('0'));
            ++at;
            continue;
        }
        // The backslash itself is doubled, so that an escape in the name as typed
        // differs from the character it would stand for.
        if (code == '\\')
            shown += QStringLiteral("\\\\");
        else if (shownAsEscape(code))
            shown += escaped(code);
        else
            shown += QString::fromUcs4(&code, 1);
        at += length;
    }
    return shown;
}

namespace {

constexpr char16_t kByteEscape = 0xDC00;  // + the byte, for bytes 0x80 to 0xFF

bool isByteEscape(QChar c)
{
    return c.unicode() >= kByteEscape + 0x80 && c.unicode() <= kByteEscape + 0xFF;
}

}  // namespace

QString FileNameText(QByteArrayView bytes)
{
    QString text;
    qsizetype run = 0;  // the start of the valid UTF-8 not decoded yet
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        const int length = decodeOne(bytes, at, code);
        if (length > 0) {
            at += length;
            continue;
        }
        text += DecodeLocal(bytes.sliced(run, at - run));
        text += QChar(char16_t(kByteEscape + static_cast<unsigned char>(bytes[at])));
        run = ++at;
    }
    if (run == 0)
        return DecodeLocal(bytes);
    return text + DecodeLocal(bytes.sliced(run));
}

QByteArray FileNameBytes(QStringView name)
{
    qsizetype run = 0;
    QByteArray bytes;
    for (qsizetype at = 0; at < name.size(); ++at) {
        // A surrogate pair is no escape: only a lone low surrogate is.
        if (!isByteEscape(name[at]) || (at > 0 && name[at - 1].isHighSurrogate()))
            continue;
        bytes += name.sliced(run, at - run).toUtf8();
        bytes += static_cast<char>(name[at].unicode() - kByteEscape);
        run = at + 1;
    }
    if (run == 0)
        return name.toUtf8();
    return bytes + name.sliced(run).toUtf8();
}

QString ShownFileName(const QString& name)
{
    const QByteArray bytes = FileNameBytes(name);
    const QString shown = ShownName(bytes);
    // ShownName doubles a backslash; a name without escapes is shown as it is.
    for (const QChar c : name)
        if (isByteEscape(c) || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format)
            return shown;
    return name;
}

QString DecodeLocal(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless |
                                                         QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

}  // namespace wl
