// SPDX-License-Identifier: MIT
#pragma once

#include "generate/RandomSource.h"
#include "generate/SentenceGenerator.h"
#include "results/ResultsList.h"
#include "sources/SourceList.h"

#include <QPersistentModelIndex>
#include <QSet>
#include <QWidget>

#include <memory>

class QCheckBox;
class QDragMoveEvent;
class QDropEvent;
class QGroupBox;
class QLineEdit;
class QMouseEvent;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;

namespace wl {

class ListViewWidget;
class Platform;
class Settings;
class Steps;

inline constexpr const char* kProductName = "Wordloom Phrase Weaver Working From Word Lists Kit";

// The window is designed in twips; 15 twips are one pixel at 96 dots per inch.
int TwipsToPixels(int twips);

// The application title: the product name less its last word, repeated while longer
// than 40 characters (at least once).
QString ApplicationTitle(const QString& productName);

// The main window. Its handlers keep the names of the controls and events that start
// them and read like the step tables; the work is done by the modules they call.
class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1(Platform& platform, Settings& settings, QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up: runs once before the window is first shown.
    void Form_Load();

    // The memory that the rows of one "Start Generating" run may take at most; a run that
    // could take more is refused with a box. Negative: a quarter of what the machine has
    // free at the click (tests give a fixed figure).
    void setResultsMemoryLimit(qint64 bytes) { m_resultsMemoryLimit = bytes; }
    // The largest word file "Start Generating" reads. Negative: what the machine has free
    // at the click.
    void setWordFileMemoryLimit(qint64 bytes) { m_wordFileMemoryLimit = bytes; }

    // The random source of "Start Generating"; tests hand in a seeded one.
    void setRandomSource(std::unique_ptr<RandomSource> random) { m_random = std::move(random); }

    // The client area as designed (536 x 748 pixels at 96 dots per inch).
    static QSize designedSize();
    // The window's client area: the designed size (fixed, no scroll bars) or a smaller
    // one that the user may resize up to `maximum`, with the canvas scrolling inside.
    void setScrollingSize(QSize size, QSize maximum);
    QScrollArea* scrollArea() const { return m_scroll; }
    // Where the client area stands on the screen as the program placed it. A desktop
    // that places windows itself (Wayland) keeps the real place to itself; the drag's
    // auto-scroll then takes pointer rows as if the window stood here.
    void setScreenOrigin(QPoint clientTopLeft) { m_screenOrigin = clientTopLeft; }

    SourceList& sourceList() { return m_sources; }
    ResultsList& resultsList() { return m_results; }
    Platform& platform() { return m_platform; }
    Settings& settings() { return m_settings; }

    // Where start-up looks for the skin, the icon and the hand pointer: the program
    // folder unless a test gives a folder of its own.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    QString programFolder() const;

    // The files and folders named on the command line, as argv has their names: added
    // as a drop of them would add them, once the event loop runs.
    void AddCommandLineItems(const QList<QByteArray>& names);

    // --- Source list: Add Text Files, Start Generating ---
    void PushButton1_Click();
    void PushButton2_Click();

    // --- The count field (Form1CountField.cpp) ---
    void Text1_Change();
    void Text1_LostFocus();
    // Enter in the count field: "Start Generating", as a default button would take it.
    void Text1_ReturnPressed();

    // --- Start-up, options, help, hover ---
    void Option1_Click();
    void Option2_Click();
    void Check1_Click();
    void PushButton7_Click();
    void PushButton13_Click();
    void PushButton_MouseMove();
    void Form_MouseMove();
    void Frame_MouseMove();
    void Option_MouseMove();
    void ListView2_MouseMove();
    // The header, the scroll bars and the frame of either list: the arrow, as over its rows.
    void ListFrame_MouseMove();

    // --- Results: save as text, comma delimited, clipboard, clear, Delete key ---
    void PushButton6_Click();
    void PushButton8_Click();
    void PushButton9_Click();
    void PushButton12_Click();
    void ListView2_KeyDown(int keyCode, Qt::KeyboardModifiers shift);

    // --- Import: folder, drops, removal, clearing ---
    void PushButton3_Click();
    void PushButton10_Click();
    void ListView1_OLEDragOver(QDragMoveEvent* event);
    void ListView1_OLEDragDrop(QDropEvent* event);
    void ListView1_DblClick();
    void ListView1_KeyDown(int keyCode, Qt::KeyboardModifiers shift);

    // --- Reordering and samples ---
    void PushButton4_Click();
    void PushButton5_Click();
    void ListView1_MouseDown(QMouseEvent* event);
    void ListView1_ItemClick(int position);
    void ListView1_MouseMove(QMouseEvent* event);
    void ListView1_MouseUp(QMouseEvent* event);
    void PushButton11_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One builder for each part of the window, top to bottom.
    void buildLayout();
    void buildCanvas();
    void buildSourceFrame();
    void buildCountFrame();
    void buildJoinFrame();
    void buildDoubleSpaceFrame();
    void buildResultsFrame();
    void connectHandlers();
    void setupHover();
    void setupShortcuts();
    bool isBusy() const;

    // --- The count field (Form1CountField.cpp) ---
    void connectCountField();
    // Start-up: the count the last run left in the settings.
    void restoreCount();
    bool countIsNumeric() const;
    // The count a run makes; throws Error "Overflow" outside -32768..32767.
    int parsedCount() const;
    // The count field's part of the window's event filter: true when the event is eaten.
    bool filterCountField(QObject* watched, QEvent* event);
    // The count field's numeric test after the focus left it, ahead of the click that
    // moved the focus.
    void beginNumericTest();
    bool swallowsClick(QObject* watched, QEvent* event) const;

    // The pointer's row on the screen for a mouse event over the source list.
    int screenRow(const QMouseEvent* event) const;
    // Whether a run whose rows could take `bytes` may go ahead; says why not in a box.
    bool allowRun(double bytes, Steps& steps);

    Platform& m_platform;
    Settings& m_settings;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_canvas = nullptr;
    QString m_programFolder;
    std::unique_ptr<RandomSource> m_random;
    qint64 m_resultsMemoryLimit = -1;
    qint64 m_wordFileMemoryLimit = -1;
    // The word files of the last run, kept while unchanged so that the next click does not
    // read them again; only files the source list names are held.
    // Declared before the list, whose signals prune it, so that it outlives the list.
    WordFileCache m_wordFiles;
    SourceList m_sources;
    ResultsList m_results;

    // Tries again to write the settings that wait for another program's lock.
    QTimer* m_settingsRetry = nullptr;
    static constexpr int kSettingsRetryMs = 1000;

    // True from the count field's losing the focus until its numeric test has run.
    bool m_numericTestPending = false;
    // The controls whose pointer moves the hover handlers answer.
    QSet<const QObject*> m_hoverSurfaces;

    // --- Reordering: the drag state ---
    bool m_dragFlag = false;
    QPersistentModelIndex m_draggedEntry;
    QPoint m_screenOrigin;

public:
    // The controls, by their designed names (object names match, for tests).
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QPushButton* PushButton9 = nullptr;
    QPushButton* PushButton10 = nullptr;
    QPushButton* PushButton11 = nullptr;
    QPushButton* PushButton12 = nullptr;
    QPushButton* PushButton13 = nullptr;
    ListViewWidget* ListView1 = nullptr;
    ListViewWidget* ListView2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

}  // namespace wl
