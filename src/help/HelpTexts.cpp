// SPDX-License-Identifier: MIT
#include "HelpTexts.h"

#include <array>

namespace wl {

QString HelpText()
{
    // The worked example, one entry a line; empty entries are the empty lines of the box.
    static constexpr std::array<const char*, 45> kLines{
        "This software takes one word from each of the files listed.",
        "",
        "a.txt contains",
        "one",
        "two",
        "three",
        "",
        "B.txt contains",
        "four",
        "5",
        "six",
        "",
        "If you have",
        "",
        "C:\\A.txt",
        "C:\\B.txt",
        "",
        "loaded in the list then",
        "",
        "one six",
        "",
        "could be one sentence that this software generates",
        "",
        "If you have",
        "",
        "C:\\A.txt",
        "C:\\A.txt",
        "",
        "loaded in the list then",
        "",
        "one two",
        "",
        "could be one sentence that this software generates",
        "",
        "If you have",
        "",
        "C:\\B.txt",
        "C:\\B.txt",
        "C:\\B.txt",
        "",
        "loaded in the list then",
        "",
        "5 5 six",
        "",
        "could be one sentence that this software generates.",
    };
    QString text;
    for (const char* line : kLines) {
        text += QLatin1String(line);
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString FileTypeHintText()
{
    return QStringLiteral(
        "This software works with text based files such as txt and csv, it does not work with "
        "doc and rtf files which are special file formats (that have more than just text "
        "inside).");
}

}  // namespace wl
