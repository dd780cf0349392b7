// SPDX-License-Identifier: MIT
#include "Form1.h"

#include "FormLayout.h"
#include "ListViewWidget.h"
#include "PushButton.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>

namespace wl {

namespace layout {

int px(int twips)
{
    return TwipsToPixels(twips);
}

void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

QFont boldArial(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void whiteBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    // Buttons fill with the Button role by default; these fill with the window's colour,
    // so the designed white (or a skin's colour) shows behind option buttons too.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

QGroupBox* frame(QWidget* canvas, const char* name, const QString& caption, int left, int top,
                 int width, int height)
{
    auto* frame = new QGroupBox(caption, canvas);
    frame->setObjectName(QLatin1String(name));
    whiteBackground(frame);
    place(frame, left, top, width, height);
    return frame;
}

}  // namespace layout

namespace {

using layout::boldArial;
using layout::place;
using layout::px;
using layout::whiteBackground;

// The window's own colours, the same in every theme: its surfaces are white as designed,
// so every text, mark and frame on them takes a colour made for white. Following a dark
// theme's text colour on a white surface would make the captions white on white.
QPalette DesignedPalette()
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor face(0xf0, 0xf0, 0xf0);
    // Grey that still reads at 4.5:1 on the button face and on white.
    const QColor greyText(0x6d, 0x6d, 0x6d);
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, white);
        palette.setColor(group, QPalette::Base, white);
        palette.setColor(group, QPalette::AlternateBase, QColor(0xf5, 0xf5, 0xf5));
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, QColor(0xe3, 0xe3, 0xe3));
        palette.setColor(group, QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
        palette.setColor(group, QPalette::Dark, QColor(0x8a, 0x8a, 0x8a));
        palette.setColor(group, QPalette::Shadow, QColor(0x69, 0x69, 0x69));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, disabled ? greyText : black);
        palette.setColor(group, QPalette::PlaceholderText, greyText);
        palette.setColor(group, QPalette::BrightText, white);
        // Selected rows: white text on a blue that holds 4.5:1 against it.
        palette.setColor(group, QPalette::Highlight,
                         disabled ? QColor(0x8a, 0x8a, 0x8a) : QColor(0x00, 0x5a, 0x9e));
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xcc));
        palette.setColor(group, QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
        palette.setColor(group, QPalette::ToolTipText, black);
    }
    return palette;
}

QPushButton* button(QWidget* canvas, const char* name, const QString& caption, int left, int top,
                    int width, int height)
{
    QPushButton* button = new PushButton(caption, canvas);
    button->setObjectName(QLatin1String(name));
    button->setFont(boldArial(11.25));
    place(button, left, top, width, height);
    return button;
}

// A list is named by its column's caption, and its pointer tip describes it.
ListViewWidget* list(QWidget* canvas, const char* name, QAbstractItemModel* model,
                     QItemSelectionModel* selection, const QString& column, const QString& tip,
                     int left, int top, int width, int height)
{
    auto* list = new ListViewWidget(canvas);
    list->setObjectName(QLatin1String(name));
    list->setModel(model);
    list->setSelectionModel(selection);
    list->setToolTip(tip);
    list->setAccessibleName(column);
    list->setAccessibleDescription(tip);
    place(list, left, top, width, height);
    return list;
}

}  // namespace

int TwipsToPixels(int twips)
{
    return (twips + 7) / 15;
}

QString ApplicationTitle(const QString& productName)
{
    QString title = productName;
    do {
        const qsizetype space = title.lastIndexOf(QLatin1Char(' '));
        if (space < 0)
            break;
        title.truncate(space);
    } while (title.size() > 40);
    return title;
}

Form1::Form1(Platform& platform, Settings& settings, QWidget* parent)
    : QWidget(parent),
      m_platform(platform),
      m_settings(settings),
      m_random(std::make_unique<RandomSource>()),
      m_sources(this),
      m_results(this)
{
    buildLayout();
    connectHandlers();
    setupHover();
    setupShortcuts();
}

Form1::~Form1() = default;

void Form1::buildLayout()
{
    buildCanvas();
    // Top to bottom, as designed: the order the controls are made in is the order Tab
    // takes through them.
    buildSourceFrame();
    buildCountFrame();
    buildJoinFrame();
    buildDoubleSpaceFrame();
    buildResultsFrame();
}

void Form1::buildCanvas()
{
    setObjectName(QStringLiteral("Form1"));
    setFont(boldArial(9));
    setPalette(DesignedPalette());
    whiteBackground(this);

    // The controls sit at their designed places on a canvas of the designed size. The
    // canvas fills the window; on a screen too small for it, the window is smaller and the
    // canvas scrolls.
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("Canvas"));
    m_canvas->setFixedSize(designedSize());
    m_canvas->setBackgroundRole(QPalette::Window);
    m_canvas->setAutoFillBackground(true);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(m_canvas);
    setScrollingSize(designedSize(), designedSize());
}

// Help, the source list and the buttons that fill and order it.
void Form1::buildSourceFrame()
{
    QWidget* canvas = m_canvas;
    PushButton7 = button(canvas, "PushButton7", tr("Help"), 120, 120, 7800, 405);
    ListView1 =
        list(canvas, "ListView1", &m_sources, m_sources.selectionModel(), tr("Text File(s)"),
             //: "|" is the line at the right end of the column's header, dragged
             //: to widen the column.
             tr("Drag and drop files here. Double-click item to remove it. "
                "Move | line to right and out of window to reveal full names."),
             120, 630, 6840, 2535);
    //: Moves the chosen word file one place up the list. The button is narrow and
    //: breaks its caption between words only: keep each word short.
    PushButton4 = button(canvas, "PushButton4", tr("Move Up"), 7080, 630, 840, 1200);
    //: As "Move Up", one place down.
    PushButton5 = button(canvas, "PushButton5", tr("Move Down"), 7080, 1950, 840, 1200);
    PushButton1 = button(canvas, "PushButton1", tr("Add Text Files"), 120, 3255, 3240, 405);
    PushButton13 = button(canvas, "PushButton13", QStringLiteral("?"), 3480, 3260, 480, 405);
    PushButton3 =
        button(canvas, "PushButton3", tr("Add All Files In Folder"), 4080, 3260, 3840, 405);
    PushButton10 = button(canvas, "PushButton10", tr("Clear List"), 120, 3770, 3840, 405);
    PushButton11 =
        button(canvas, "PushButton11", tr("Load Sample/Example Files"), 4080, 3770, 3840, 405);

    // Deep folders share a long start: the source list cuts a path in its middle, so the
    // file name stays in sight, and a cut entry shows its whole path as its tip.
    ListView1->setTextElideMode(Qt::ElideMiddle);
    ListView1->tipsForCutEntries = true;
    // What a screen reader says for the button whose caption does not tell it.
    PushButton13->setAccessibleName(tr("Which files can be read?"));
    PushButton13->setAccessibleDescription(
        tr("Tells which kinds of files can be listed as word files."));
}

void Form1::buildJoinFrame()
{
    //: How the words taken from the files are put together in a sentence.
    Frame1 = layout::frame(m_canvas, "Frame1", tr("Join Option"), 120, 5145, 7800, 1020);
    Option1 = new QRadioButton(tr("Add space between text files"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    place(Option1, 240, 300, 2895, 255);
    Option2 = new QRadioButton(tr("No space between text files"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    place(Option2, 240, 650, 2895, 255);
    Option1->setChecked(true);
    whiteBackground(Option1);
    whiteBackground(Option2);
}

void Form1::buildDoubleSpaceFrame()
{
    Frame3 = layout::frame(m_canvas, "Frame3", tr("Double Space Option"), 120, 6240, 7800, 720);
    Check1 = new QCheckBox(tr("Double space results"), Frame3);
    Check1->setObjectName(QStringLiteral("Check1"));
    place(Check1, 240, 300, 2670, 285);
    whiteBackground(Check1);
}

// "Start Generating", the results list, its buttons and the progress bar.
void Form1::buildResultsFrame()
{
    QWidget* canvas = m_canvas;
    PushButton2 = button(canvas, "PushButton2", tr("Start Generating"), 120, 7080, 7800, 405);
    ListView2 = list(canvas, "ListView2", &m_results, m_results.selectionModel(), tr("Result(s)"),
                     tr("Move | line to right and out of window to reveal full names."), 120, 7590,
                     7800, 1995);
    // Results are read from their start (the source list cuts paths in their middle).
    // Only files are dropped on the source list; the results list takes no drops.
    ListView2->setAcceptDrops(false);
    ListView2->setDragDropMode(QAbstractItemView::NoDragDrop);

    PushButton6 =
        button(canvas, "PushButton6", tr("Save Results As Text File"), 120, 9675, 3840, 405);
    //: Saves all the results on one line, separated by commas.
    PushButton12 =
        button(canvas, "PushButton12", tr("Save As Comma Delimited"), 4080, 9675, 3840, 405);
    PushButton8 =
        button(canvas, "PushButton8", tr("Copy Results To Clipboard"), 120, 10185, 3840, 405);
    PushButton9 = button(canvas, "PushButton9", tr("Clear Results"), 4080, 10185, 3840, 405);

    ProgressBar1 = new QProgressBar(canvas);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    place(ProgressBar1, 120, 10695, 7800, 405);
    //: What a screen reader calls the progress bar.
    ProgressBar1->setAccessibleName(tr("Progress"));
}

QSize Form1::designedSize()
{
    return QSize(px(8040), px(11220));
}

void Form1::setScrollingSize(QSize size, QSize maximum)
{
    if (size == designedSize()) {
        setFixedSize(size);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // Small enough for any screen, and no larger than the whole canvas with its bars.
        setMinimumSize(QSize(px(8040) / 3, px(11220) / 4).boundedTo(size));
        setMaximumSize(maximum);
        resize(size);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    m_scroll->setGeometry(rect());
}

void Form1::resizeEvent(QResizeEvent* event)
{
    m_scroll->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void Form1::connectHandlers()
{
    const std::pair<QPushButton*, void (Form1::*)()> clicks[] = {
        {PushButton1, &Form1::PushButton1_Click},   {PushButton2, &Form1::PushButton2_Click},
        {PushButton3, &Form1::PushButton3_Click},   {PushButton4, &Form1::PushButton4_Click},
        {PushButton5, &Form1::PushButton5_Click},   {PushButton6, &Form1::PushButton6_Click},
        {PushButton7, &Form1::PushButton7_Click},   {PushButton8, &Form1::PushButton8_Click},
        {PushButton9, &Form1::PushButton9_Click},   {PushButton10, &Form1::PushButton10_Click},
        {PushButton11, &Form1::PushButton11_Click}, {PushButton12, &Form1::PushButton12_Click},
        {PushButton13, &Form1::PushButton13_Click},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, handler);

    connectCountField();
    connect(Option1, &QRadioButton::clicked, this, &Form1::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form1::Option2_Click);
    connect(Check1, &QCheckBox::clicked, this, &Form1::Check1_Click);

    // A word file that leaves the source list is let go at once, not at the next run.
    const auto forgetUnlisted = [this] { m_wordFiles.retain(m_sources.paths()); };
    connect(&m_sources, &QAbstractItemModel::rowsRemoved, this, forgetUnlisted);
    connect(&m_sources, &QAbstractItemModel::modelReset, this, forgetUnlisted);
    connect(&m_sources, &QAbstractItemModel::dataChanged, this, forgetUnlisted);

    // Dragging in the source list exchanges entries; the list's own selection as the
    // pointer drags and at the release would fight it.
    ListView1->listSelectsByDragging = false;
    ListView1->onMouseDown = [this](QMouseEvent* e) { ListView1_MouseDown(e); };
    ListView1->onItemClick = [this](int position) { ListView1_ItemClick(position); };
    ListView1->onMouseMove = [this](QMouseEvent* e) { ListView1_MouseMove(e); };
    ListView1->onMouseUp = [this](QMouseEvent* e) { ListView1_MouseUp(e); };
    ListView1->onDoubleClick = [this] { ListView1_DblClick(); };
    ListView1->onKeyDown = [this](int code, Qt::KeyboardModifiers m) {
        ListView1_KeyDown(code, m);
    };
    ListView1->onDragOver = [this](QDragMoveEvent* e) { ListView1_OLEDragOver(e); };
    ListView1->onDrop = [this](QDropEvent* e) { ListView1_OLEDragDrop(e); };

    ListView2->onMouseMove = [this](QMouseEvent*) { ListView2_MouseMove(); };
    ListView2->onKeyDown = [this](int code, Qt::KeyboardModifiers m) {
        ListView2_KeyDown(code, m);
    };
}

bool Form1::isBusy() const
{
    return m_platform.pointer() == PointerKind::Busy;
}

}  // namespace wl
