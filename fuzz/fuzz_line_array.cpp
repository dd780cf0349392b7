// SPDX-License-Identifier: MIT
// The word file's line splitting: bytes in, lines out. Every line is free of line ends;
// the lines agree with a byte-by-byte reading of the rule, also when the bytes come in two
// pieces; and the lines written back, each followed by CR LF, read again as the same lines.
#include "FuzzCheck.h"
#include "generate/LineArray.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

QList<QByteArray> linesOf(const wl::LineArray& lines)
{
    QList<QByteArray> out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.append(lines.line(i));
    return out;
}

// CR LF, LF alone and CR alone each end a line; a line end at the very end adds no
// further line; an empty file holds one empty line; one byte-order mark at the start goes.
QList<QByteArray> reference(QByteArray bytes)
{
    if (bytes.startsWith(kBom))
        bytes.remove(0, kBom.size());
    QList<QByteArray> lines;
    QByteArray line;
    bool open = false;  // a line has begun that no line end has closed yet
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open || lines.isEmpty())
        lines.append(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> lines = linesOf(wl::LineArray::fromBytes(bytes));

    FUZZ_CHECK(!lines.isEmpty());
    for (const QByteArray& line : lines)
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'));
    FUZZ_CHECK_EQ(lines, reference(bytes));

    // Given in two pieces, cut where the input says, to a builder told too little up front
    // (as for a file that grew between its count and its reading): the same lines.
    if (bytes.size() >= 3) {
        const qsizetype cut = 3 + static_cast<unsigned char>(bytes.at(0)) % (bytes.size() - 2);
        wl::LineArray::Builder builder(1, 0);
        builder.add(bytes.constData(), cut);
        builder.add(bytes.constData() + cut, bytes.size() - cut);
        FUZZ_CHECK_EQ(linesOf(builder.finish()), lines);
    }

    // Written back as a file in the program's own line ends. A first line that begins
    // with the mark's bytes needs a mark before it, as the reading drops one.
    QByteArray written;
    if (lines.first().startsWith(kBom))
        written += kBom;
    for (const QByteArray& line : lines)
        written += line + "\r\n";
    FUZZ_CHECK_EQ(linesOf(wl::LineArray::fromBytes(written)), lines);

    // A mark in front of a file that has none changes nothing.
    if (!bytes.startsWith(kBom))
        FUZZ_CHECK_EQ(linesOf(wl::LineArray::fromBytes(kBom + bytes)), lines);
    return 0;
}
