// SPDX-License-Identifier: MIT
#include "app/WindowHarness.h"
#include "help/HelpTexts.h"

#include <QPushButton>
#include <QTest>

using namespace wl;
using wl::test::WindowHarness;

// Checks the two fixed help texts word for word, then that the window's two buttons show them in
// message boxes.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void helpTextIsExact()
    {
        // Written out in full: each line of the box ends with CR LF, the last one too.
        const QString expected = QStringLiteral(
            "This software takes one word from each of the files listed.\r\n"
            "\r\n"
            "a.txt contains\r\n"
            "one\r\n"
            "two\r\n"
            "three\r\n"
            "\r\n"
            "B.txt contains\r\n"
            "four\r\n"
            "5\r\n"
            "six\r\n"
            "\r\n"
            "If you have\r\n"
            "\r\n"
            "C:\\A.txt\r\n"
            "C:\\B.txt\r\n"
            "\r\n"
            "loaded in the list then\r\n"
            "\r\n"
            "one six\r\n"
            "\r\n"
            "could be one sentence that this software generates\r\n"
            "\r\n"
            "If you have\r\n"
            "\r\n"
            "C:\\A.txt\r\n"
            "C:\\A.txt\r\n"
            "\r\n"
            "loaded in the list then\r\n"
            "\r\n"
            "one two\r\n"
            "\r\n"
            "could be one sentence that this software generates\r\n"
            "\r\n"
            "If you have\r\n"
            "\r\n"
            "C:\\B.txt\r\n"
            "C:\\B.txt\r\n"
            "C:\\B.txt\r\n"
            "\r\n"
            "loaded in the list then\r\n"
            "\r\n"
            "5 5 six\r\n"
            "\r\n"
            "could be one sentence that this software generates.\r\n");
        // The whole text is compared first, so any change to wording or line ends fails here; the
        // checks below then pin down where its lines and line ends sit.
        QCOMPARE(HelpText(), expected);

        // The text ends with CR LF, so splitting on CR LF leaves an empty last part. The two
        // counts below show that every CR and every LF belongs to one of the 45 pairs.
        const QStringList lines = HelpText().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 46);  // 45 lines and the empty text after the last CR LF
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(HelpText().count(QLatin1Char('\r')), 45);
        QCOMPARE(HelpText().count(QLatin1Char('\n')), 45);
        // Indexes 25 and 26 are the two "C:\A.txt" lines of the second example, where one file is
        // listed twice.
        QCOMPARE(lines[25], lines[26]);  // lines 26 and 27
        // Indexes 36 to 38 are the third example's list: one file listed three times.
        QCOMPARE(lines[36], QStringLiteral("C:\\B.txt"));
        QCOMPARE(lines[37], lines[36]);
        QCOMPARE(lines[38], lines[36]);
    }

    // The hint is a single line with no CR LF, unlike the help text.
    void fileTypeHintIsExact()
    {
        QCOMPARE(FileTypeHintText(),
                 QStringLiteral("This software works with text based files such as txt and csv, "
                                "it does not work with doc and rtf files which are special file "
                                "formats (that have more than just text inside)."));
    }

    // Both buttons show their text in a plain box with the application title, as often
    // as they are pressed, busy or not.
    void buttonsShowTheTexts()
    {
        WindowHarness h;
        h.platform.setPointer(PointerKind::Busy);
        // Two rounds of both buttons give four boxes in click order: help, hint, help, hint.
        for (int round = 0; round < 2; ++round) {
            h.window.PushButton7->click();
            h.window.PushButton13->click();
        }
        QCOMPARE(h.platform.boxes.size(), 4);
        // Even indexes come from PushButton7 and odd ones from PushButton13, since each round
        // presses them in that order.
        for (int i = 0; i < 4; ++i) {
            const FakePlatform::Box& box = h.platform.boxes[i];
            QCOMPARE(box.text, i % 2 == 0 ? HelpText() : FileTypeHintText());
            QCOMPARE(box.title, QStringLiteral("Wordloom Phrase Weaver Working From Word"));
            QCOMPARE(box.buttons, Buttons::Ok);
            QCOMPARE(box.icon, Icon::None);
        }
    }
};

// QTEST_MAIN, not the GUI-less form, because the harness builds a window with real push buttons.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
