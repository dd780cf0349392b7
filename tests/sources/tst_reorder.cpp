// SPDX-License-Identifier: MIT
#include "sources/Reorder.h"
#include "sources/SourceList.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace wl;

namespace {

// A list holding the texts, with the entry at current (0: none) selected.
void fill(SourceList& list, const QStringList& texts, int current)
{
    // The texts go in before anything is selected, so the position given to select already exists;
    // positions count from 1, which leaves 0 free to mean that nothing is selected.
    list.append(texts);
    if (current > 0)
        list.select(current);
}

}  // namespace

class TestReorder : public QObject {
    Q_OBJECT
private slots:
    // In each row, selected is the current position expected after the move and scrollTo is the
    // MoveResult position. The edge rows expect focus true with position 0, so focus and position
    // are checked independently of each other.
    void moves_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<int>("scrollTo");
        const QStringList abc{"A", "B", "C"};
        // Example A, B, C with B current: up, then down again; down from the middle.
        QTest::newRow("up B") << true << abc << 2 << QStringList{"B", "A", "C"} << 1 << true << 1;
        // This row starts from the result of "up B" and restores A, B, C, so one up and one down
        // on the same entry cancel each other out.
        QTest::newRow("down B back")
            << false << QStringList{"B", "A", "C"} << 1 << abc << 2 << true << 2;
        // Worked example: B is current at 2 in A, B, C. Moving down gives A, C, B, the selection
        // follows B to 3, and the reported position is also 3, because the entry lands last.
        QTest::newRow("down last-but-one appends")
            << false << abc << 2 << QStringList{"A", "C", "B"} << 3 << true << 3;
        // At the edges only the focus moves; order and selection stay.
        QTest::newRow("up first") << true << abc << 1 << abc << 1 << true << 0;
        QTest::newRow("down last") << false << abc << 3 << abc << 3 << true << 0;
        QTest::newRow("up single")
            << true << QStringList{"A"} << 1 << QStringList{"A"} << 1 << true << 0;
        QTest::newRow("down single")
            << false << QStringList{"A"} << 1 << QStringList{"A"} << 1 << true << 0;
        // Empty, or no current entry: nothing at all, not even the focus.
        QTest::newRow("up empty") << true << QStringList{} << 0 << QStringList{} << 0 << false << 0;
        QTest::newRow("down empty")
            << false << QStringList{} << 0 << QStringList{} << 0 << false << 0;
        QTest::newRow("up no current") << true << abc << 0 << abc << 0 << false << 0;
        QTest::newRow("down no current") << false << abc << 0 << abc << 0 << false << 0;
        // Duplicates move by position: the selection shows which copy went where.
        QTest::newRow("up onto same text") << true << QStringList{"A", "A", "B"} << 2
                                           << QStringList{"A", "A", "B"} << 1 << true << 1;
        // B, A, A with 2 current: the first A moves to 3. The texts read the same afterwards, and
        // only the current position of 3 shows that the two copies traded places.
        QTest::newRow("down onto same text") << false << QStringList{"B", "A", "A"} << 2
                                             << QStringList{"B", "A", "A"} << 3 << true << 3;
    }
    void moves()
    {
        QFETCH(bool, up);
        QFETCH(QStringList, before);
        QFETCH(int, current);
        QFETCH(QStringList, after);
        QFETCH(int, selected);
        QFETCH(bool, focus);
        QFETCH(int, scrollTo);
        SourceList list;
        fill(list, before, current);
        // The tester is built after fill, so it checks the model as it stands at that point and
        // then every change signalled during the move. Any inconsistency is reported as a QtTest
        // failure.
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Each row makes exactly one move.
        const MoveResult result = up ? MoveUp(list) : MoveDown(list);
        QCOMPARE(list.paths(), after);
        QCOMPARE(list.currentPosition(), selected);
        QCOMPARE(result.focus, focus);
        QCOMPARE(result.position, scrollTo);
    }

    // The selection follows the moved entry: D goes from 4 to 3, to 2, to 1. A further MoveUp at
    // the top reports position 0 and changes nothing. MoveDown then takes D from 1 to 2.
    void pressingAgainKeepsMovingTheSamePath()
    {
        SourceList list;
        fill(list, {"A", "B", "C", "D"}, 4);
        MoveUp(list);
        MoveUp(list);
        MoveUp(list);
        QCOMPARE(list.paths(), QStringList({"D", "A", "B", "C"}));
        QCOMPARE(MoveUp(list).position, 0);
        MoveDown(list);
        QCOMPARE(list.paths(), QStringList({"A", "D", "B", "C"}));
        QCOMPARE(list.currentPosition(), 2);
    }

    // In these rows dragged and target are positions counted from 1. The result column is the
    // position where the dragged text ends up, or 0 when nothing is exchanged.
    void exchange_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("result");
        const QStringList abcd{"A", "B", "C", "D"};
        QTest::newRow("neighbour") << abcd << 1 << 2 << QStringList{"B", "A", "C", "D"} << 2;
        QTest::newRow("upwards") << abcd << 3 << 2 << QStringList{"A", "C", "B", "D"} << 2;
        // A fast drag trades the two places; the rows in between stay.
        QTest::newRow("skipped rows") << abcd << 1 << 4 << QStringList{"D", "B", "C", "A"} << 4;
        QTest::newRow("same entry") << abcd << 2 << 2 << abcd << 0;
        // The positions differ but both hold "A", so this counts as no exchange and the result is
        // 0.
        QTest::newRow("same text")
            << QStringList{"A", "B", "A"} << 1 << 3 << QStringList{"A", "B", "A"} << 0;
        // "a" and "A" do trade places, so texts are compared with regard to case.
        QTest::newRow("case differs")
            << QStringList{"a", "A"} << 1 << 2 << QStringList{"A", "a"} << 2;
        // Position 0 on either side, or a dragged position beyond the count (5 of 4 entries),
        // refuses the exchange.
        QTest::newRow("no target") << abcd << 1 << 0 << abcd << 0;
        QTest::newRow("no dragged entry") << abcd << 0 << 3 << abcd << 0;
        QTest::newRow("dragged past the end") << abcd << 5 << 3 << abcd << 0;
    }
    void exchange()
    {
        QFETCH(QStringList, before);
        QFETCH(int, dragged);
        QFETCH(int, target);
        QFETCH(QStringList, after);
        QFETCH(int, result);
        SourceList list;
        // Nothing is current at the start, so the check below holds in both cases: the selection
        // moves to result after an exchange and stays at 0 without one.
        fill(list, before, 0);
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(ExchangeDragged(list, dragged, target), result);
        QCOMPARE(list.paths(), after);
        // The selection follows the dragged text; without an exchange it is untouched.
        QCOMPARE(list.currentPosition(), result);
    }

    // In these rows a screenY of 304 or less gives target - 1 (4), a screenY of 365 or more gives
    // target + 1 (6), and anything in between gives 0. The edge rows give 0 when there is no entry
    // beyond the target.
    void autoScroll_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("screenY");
        QTest::addColumn<int>("expected");
        QTest::newRow("above 305 scrolls up") << 5 << 9 << 304 << 4;
        QTest::newRow("305 stays") << 5 << 9 << 305 << 0;
        QTest::newRow("364 stays") << 5 << 9 << 364 << 0;
        QTest::newRow("365 scrolls down") << 5 << 9 << 365 << 6;
        QTest::newRow("negative screen row") << 5 << 9 << -20 << 4;
        QTest::newRow("first entry, nothing above") << 1 << 9 << 0 << 0;
        QTest::newRow("last entry, nothing below") << 9 << 9 << 900 << 0;
    }
    void autoScroll()
    {
        QFETCH(int, target);
        QFETCH(int, count);
        QFETCH(int, screenY);
        QFETCH(int, expected);
        QCOMPARE(AutoScrollPosition(target, count, screenY), expected);
    }
};

// The slots run without a GUI application. The moc include is needed because TestReorder is
// declared with Q_OBJECT inside this .cpp file.
QTEST_GUILESS_MAIN(TestReorder)
#include "tst_reorder.moc"
