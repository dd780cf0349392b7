// SPDX-License-Identifier: MIT
#include "HelpTexts.h"

#include <QCoreApplication>

#include <array>

namespace wl {

QString HelpText()
{
    // The worked example, one entry a line; empty entries are the empty lines of the box.
    // A translation translates the lines one by one; the paths stay as they are.
    static constexpr std::array<const char*, 45> kLines{
        QT_TRANSLATE_NOOP("wl::HelpTexts",
                          "This software takes one word from each of the files listed."),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "a.txt contains"),
        //: The lines of the example's word files, and below the sentences made of
        //: them: translate the words alike everywhere; "5" stays.
        QT_TRANSLATE_NOOP("wl::HelpTexts", "one"),
        QT_TRANSLATE_NOOP("wl::HelpTexts", "two"),
        QT_TRANSLATE_NOOP("wl::HelpTexts", "three"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "B.txt contains"),
        QT_TRANSLATE_NOOP("wl::HelpTexts", "four"),
        "5",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "six"),
        "",
        //: Begins a sentence that goes on, after the file names, with "loaded in
        //: the list then".
        QT_TRANSLATE_NOOP("wl::HelpTexts", "If you have"),
        "",
        "C:\\A.txt",
        "C:\\B.txt",
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "loaded in the list then"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "one six"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "could be one sentence that this software generates"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "If you have"),
        "",
        "C:\\A.txt",
        "C:\\A.txt",
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "loaded in the list then"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "one two"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "could be one sentence that this software generates"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "If you have"),
        "",
        "C:\\B.txt",
        "C:\\B.txt",
        "C:\\B.txt",
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "loaded in the list then"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "5 5 six"),
        "",
        QT_TRANSLATE_NOOP("wl::HelpTexts", "could be one sentence that this software generates."),
    };
    QString text;
    for (const char* line : kLines) {
        text += *line ? QCoreApplication::translate("wl::HelpTexts", line) : QString();
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString FileTypeHintText()
{
    return QCoreApplication::translate(
        "wl::HelpTexts",
        "This software works with text based files such as txt and csv, it does not work with "
        "doc and rtf files which are special file formats (that have more than just text "
        "inside).");
}

}  // namespace wl
