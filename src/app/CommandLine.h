// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

#include <string>
#include <vector>

namespace wl {

// What the program was asked to do on its command line, worked out before anything of
// Qt starts, so that --help, --version and a mistake are answered without a display.
struct CommandLine {
    enum class Action { OpenWindow, Help, Version, Mistake };
    Action action = Action::OpenWindow;
    // The files and folders to add once the window is up, as the bytes of argv.
    QList<QByteArray> names;
    // What QApplication is given: the program's name and Qt's own options (-platform,
    // -style, ...), so that Qt never takes a file named like one of them for an option.
    std::vector<char*> qtArguments;
    // The Qt platform asked for with -platform, empty when none was.
    std::string platform;
    // The X display asked for with -display, empty when none was: the one the window
    // tries instead of DISPLAY.
    std::string display;
    // The one-line error of a mistake.
    std::string mistake;
};

CommandLine ParseCommandLine(int argc, char* argv[]);

// The names that are there to be added. A name that nothing is at (or that cannot be
// looked at, behind a folder that may not be searched) is left out, as a drop leaves it
// out; but a name typed on a command line gets a word: one line for each in leftOut,
// "wordloom: NAME: reason", as the system's own tools say it.
QList<QByteArray> NamesThatExist(const QList<QByteArray>& names, std::string& leftOut);

// The text of --help and --version, each ending with a line end.
std::string CommandLineHelp();
std::string CommandLineVersion();

}  // namespace wl
