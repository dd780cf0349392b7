// SPDX-License-Identifier: MIT
// The shipped translations: every text translated in full, with the placeholders and
// line breaks of its English; compiled into the .qm the program loads; and the window
// in each language showing no English and no caption cut by its control.
#include "WindowHarness.h"

#include "platform/Steps.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

using namespace wl;
using namespace wl::test;

namespace {

// One message of a .ts file: the context it belongs to, its English source, its translation, and
// whether that translation carries no type attribute.
struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

// The messages of a .ts file, as Qt Linguist keeps them (a carriage return is a
// <byte value="xd"/> element inside the text).
QList<Message> readTs(const QString& path)
{
    // A file that cannot be opened gives an empty list, which everyTextTranslated then rejects
    // through its check for more than 50 messages.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    // text points at the field that character data is appended to, and is null outside a <source>
    // or <translation>, so whitespace between elements goes nowhere.
    QString* text = nullptr;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        // For a <byte> element, mid(1) drops the leading x and the rest is read as hex, so value
        // "xd" appends character 13.
        if (xml.isStartElement()) {
            if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // Each <message> starts with the current context and finished set; a message with
                // no <translation> element keeps an empty translation, which the test rejects.
                message = Message{context, {}, {}, true};
            } else if (name == QLatin1String("source")) {
                text = &message.source;
            } else if (name == QLatin1String("translation")) {
                text = &message.translation;
                // A translation counts as finished only when it has no type attribute at all,
                // whatever that attribute's value would be.
                message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            } else if (name == QLatin1String("byte") && text) {
                *text +=
                    QChar(xml.attributes().value(QLatin1String("value")).mid(1).toInt(nullptr, 16));
            }
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        } else if (xml.isEndElement()) {
            // Closing either text element stops collecting, and closing <message> appends the
            // message just built.
            if (name == QLatin1String("source") || name == QLatin1String("translation"))
                text = nullptr;
            else if (name == QLatin1String("message"))
                messages.append(message);
        }
    }
    // A parse error yields no messages at all rather than the part read before the error.
    return xml.hasError() ? QList<Message>{} : messages;
}

// What must come through a translation unchanged: the placeholders, in any order, and
// the line breaks, in order.
QStringList placeholders(const QString& text)
{
    QStringList found;
    // Each %1, %12 or %n counts as one placeholder.
    for (const auto& match : QRegularExpression(QStringLiteral("%(\\d+|n)")).globalMatch(text))
        found.append(match.captured());
    // Sorting lets a translation reorder them: "%2 of %1" and "%1 of %2" both give the list %1,
    // %2.
    found.sort();
    return found;
}

QStringList lineBreaks(const QString& text)
{
    QStringList found;
    // The regular expression tries \r\n before \r, so a CRLF counts as one break. The list stays
    // unsorted, so "\r\n" then "\r" differs from "\r" then "\r\n".
    for (const auto& match : QRegularExpression(QStringLiteral("\r\n|\r|\n")).globalMatch(text))
        found.append(match.captured());
    return found;
}

// Texts a language writes as English does: French counts "six" as English does.
bool sameByRight(const QString& language, const QString& source)
{
    static const QHash<QString, QStringList> kSame{
        {QStringLiteral("fr"), {QStringLiteral("six"), QStringLiteral("5 5 six")}}};
    // A language with no entry gets an empty list, so any translation equal to its source fails
    // for it.
    return kSame.value(language).contains(source);
}

QString tsPath(const QString& language)
{
    // WORDLOOM_TS_DIR is defined by the build; "de" gives WORDLOOM_TS_DIR/wordloom_de.ts.
    return QStringLiteral(WORDLOOM_TS_DIR "/wordloom_%1.ts").arg(language);
}

// The window's own texts: captions, frame titles, tips, what a screen reader says, the
// lists' column headers.
QStringList windowTexts(const Form1& window)
{
    QStringList texts;
    // Texts are gathered in findChildren order, and windowShowsNoEnglish compares two windows
    // entry by entry on that order.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
            texts << frame->title();
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            if (view->model())
                texts << view->model()->headerData(0, Qt::Horizontal).toString();
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
    }
    // Empty texts and the lone "?" caption are dropped, since they read the same in every
    // language.
    texts.removeAll(QString());
    texts.removeAll(QStringLiteral("?"));
    return texts;
}

// Installs a shipped language's compiled translation for as long as it lives.
class Language {
public:
    explicit Language(const QString& language)
    {
        // An empty language installs nothing, which leaves the window in English.
        if (!language.isEmpty()) {
            // m_loaded records whether the compiled file was found. The translator is installed
            // either way, and the tests check loaded() themselves.
            m_loaded = m_translator.load(QStringLiteral("wordloom_") + language,
                                         QStringLiteral(WORDLOOM_QM_DIR));
            QCoreApplication::installTranslator(&m_translator);
        }
    }
    // Removal on destruction makes the translation last exactly as long as this object, so it must
    // be declared before any window it should translate.
    ~Language() { QCoreApplication::removeTranslator(&m_translator); }
    bool loaded() const { return m_loaded; }
    const QTranslator& translator() const { return m_translator; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// Where a caption does not fit its control: "" when it fits.
QString clipped(const QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        // As the window's buttons draw it: centred, broken between words.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect area =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect needed =
            metrics.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, button->text());
        // An overflow in either direction is reported, e.g. "Start needs 130x40, has 120x27".
        if (!area.contains(needed))
            return QStringLiteral("%1 needs %2x%3, has %4x%5")
                .arg(button->text())
                .arg(needed.width())
                .arg(needed.height())
                .arg(area.width())
                .arg(area.height());
        return {};
    }
    QString text;
    int room = 0;
    if (const auto* option = qobject_cast<const QAbstractButton*>(widget)) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        const bool radio = qobject_cast<const QRadioButton*>(widget);
        const QRect contents = option->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &style, option);
        text = option->text();
        // The style's contents rect can reach past the widget, so it is cut to rect(); the caption
        // is then measured as a single line against that width.
        room = contents.intersected(option->rect()).width();
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        text = frame->title();
        // A frame title gets the frame's width less two average characters.
        room = frame->width() - 2 * metrics.averageCharWidth();
    } else {
        // Widgets other than buttons and frames have no caption to cut.
        return {};
    }
    const int needed = metrics.horizontalAdvance(text);
    // Too wide means strictly wider: a caption 150 pixels wide in 140 of room gives "caption needs
    // 150, has 140", while 140 in 140 passes.
    return needed <= room ? QString()
                          : QStringLiteral("%1 needs %2, has %3").arg(text).arg(needed).arg(room);
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void everyTextTranslated_data();
    void everyTextTranslated();
    void windowShowsNoEnglish_data() { everyTextTranslated_data(); }
    void windowShowsNoEnglish();
    void noCaptionClipped_data();
    void noCaptionClipped();
    void errorBoxKeepsWhereInEnglish();
};

void TranslationsTest::everyTextTranslated_data()
{
    QTest::addColumn<QString>("language");
    // Every file matching wordloom_*.ts becomes one data row, and fewer than three such files
    // fails the data function.
    const QStringList shipped =
        QDir(QStringLiteral(WORDLOOM_TS_DIR)).entryList({QStringLiteral("wordloom_*.ts")});
    QVERIFY(shipped.size() >= 3);
    for (QString file : shipped) {
        file.chop(3);
        // "wordloom_de.ts" loses ".ts" through chop(3) and then its prefix, giving "de".
        const QString language = file.mid(QStringLiteral("wordloom_").size());
        QTest::newRow(qPrintable(language)) << language;
    }
}

void TranslationsTest::everyTextTranslated()
{
    QFETCH(QString, language);
    const QList<Message> messages = readTs(tsPath(language));
    // More than 50 messages also guards against a missing or malformed file, both of which read as
    // empty.
    QVERIFY2(messages.size() > 50, qPrintable(tsPath(language)));
    const Language installed(language);
    QVERIFY(installed.loaded());
    for (const Message& m : messages) {
        const QByteArray where = (m.context + QStringLiteral(": ") + m.source).toUtf8();
        QVERIFY2(m.finished && !m.translation.isEmpty(), where.constData());
        // A translation identical to its source passes only where sameByRight lists it.
        QVERIFY2(m.translation != m.source || sameByRight(language, m.source), where.constData());
        QCOMPARE(placeholders(m.translation), placeholders(m.source));
        QCOMPARE(lineBreaks(m.translation), lineBreaks(m.source));
        // The program's .qm holds the same.
        QCOMPARE(installed.translator().translate(m.context.toUtf8().constData(),
                                                  m.source.toUtf8().constData()),
                 m.translation);
    }
}

void TranslationsTest::windowShowsNoEnglish()
{
    QFETCH(QString, language);
    QStringList english;
    {
        // The English window lives in its own scope, so it is destroyed before any translator is
        // installed.
        WindowHarness english_window;
        english = windowTexts(english_window.window);
    }
    const Language installed(language);
    WindowHarness harness;
    const QStringList shown = windowTexts(harness.window);
    // Equal counts keep the entry-by-entry comparison aligned; a text present in only one of the
    // two windows fails here.
    QCOMPARE(shown.size(), english.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(shown[i] != english[i], qPrintable(english[i]));
}

void TranslationsTest::noCaptionClipped_data()
{
    everyTextTranslated_data();
    // The empty language installs no translator, so the English window is checked for cut captions
    // too.
    QTest::newRow("English") << QString();
}

void TranslationsTest::noCaptionClipped()
{
    QFETCH(QString, language);
    // The translator is installed before the harness builds the window, so the window is created
    // with translated texts.
    const Language installed(language);
    WindowHarness harness;
    QStringList cut;
    for (const QWidget* widget : harness.window.findChildren<QWidget*>())
        if (const QString why = clipped(widget); !why.isEmpty())
            cut << widget->objectName() + QStringLiteral(": ") + why;
    // For a look with one's own eyes: WORDLOOM_SCREENSHOTS=folder keeps a picture of the
    // window in each language there.
    if (const QString folder = qEnvironmentVariable("WORDLOOM_SCREENSHOTS"); !folder.isEmpty()) {
        // Grabbing needs the window shown and exposed; English is saved under the name "en".
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        const QString name = language.isEmpty() ? QStringLiteral("en") : language;
        QVERIFY(harness.window.grab().save(folder + QStringLiteral("/window-%1.png").arg(name)));
    }
    // Every cut caption is reported in one failure, joined by "; ".
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TranslationsTest::errorBoxKeepsWhereInEnglish()
{
    // What support reads (the handler and the step) stays English; the rest is German,
    // the program's own description too.
    const Language installed(QStringLiteral("de"));
    FakePlatform platform;
    // The text given to Steps is the part of the box that stays English.
    Steps steps(platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton2_Click "));
    // The step throws at 104, and the box is expected to name that line.
    steps.run(104, [] { throw Error(QStringLiteral("Overflow")); });
    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.boxes[0].title, QStringLiteral("Anwendungsfehler"));
    QCOMPARE(platform.boxes[0].text,
             QStringLiteral("Überlauf\r\nin Wordloom2021/08/31.Form1.PushButton2_Click at line "
                            "104\r\rBitte senden Sie einen Screenshot dieser Meldung per E-Mail "
                            "an ") +
                 QLatin1String(kSupportAddress));
}

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
