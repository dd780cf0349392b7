// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "platform/Error.h"
#include "platform/LocalText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace wl {

namespace {

// Qt's own options, as QApplication and its platform plugins take them (with one dash
// or two). They stay with Qt; everything else on the line is ours.
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowtitle",
    "title",
    "qwindowicon",
    "icon",
    "session",
    "style",
    "stylesheet",
    "display",
    "name",
};
constexpr const char* kSeeHelp = " (wordloom --help lists the options)";
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "sync", "nograb", "dograb"};

template <size_t N>
bool listed(const std::string_view (&names)[N], std::string_view name)
{
    for (std::string_view known : names)
        if (known == name)
            return true;
    return false;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[])
{
    CommandLine line;
    line.qtArguments.push_back(argc > 0 ? argv[0] : const_cast<char*>("wordloom"));
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (!options || arg.size() < 2 || arg.front() != '-') {
            // Names are kept as the bytes the shell or the file manager passed.
            line.names.append(QByteArray(argv[i], static_cast<qsizetype>(arg.size())));
            continue;
        }
        if (arg == "--") {
            options = false;
        } else if (arg == "-h" || arg == "--help") {
            // Help and the version win over everything else on the line, mistakes too.
            line.action = CommandLine::Action::Help;
            return line;
        } else if (arg == "-V" || arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else {
            std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
            const size_t equals = name.find('=');
            const bool joined = equals != std::string_view::npos;
            if (joined)
                name = name.substr(0, equals);
            // As written: a joined value's '=' is cut out of argv below.
            const std::string written(arg);
            if (listed(kQtOptionsWithValue, name) && (joined || i + 1 < argc)) {
                // Qt reads most of its options only as two arguments (-platform NAME), so
                // a joined one (--platform=NAME) is split where its '=' was.
                const size_t offset = static_cast<size_t>(name.data() - argv[i]);
                if (joined)
                    argv[i][offset + equals] = '\0';
                line.qtArguments.push_back(argv[i]);
                char* value = joined ? argv[i] + offset + equals + 1 : argv[++i];
                line.qtArguments.push_back(value);
                if (name == "platform") {
                    line.platform = value;
                    // Qt takes an empty name for a platform it cannot find, and ends
                    // without a word on why; no display would be at fault.
                    if (line.platform.empty() && line.mistake.empty())
                        line.mistake = "wordloom: the value of option '" + written +
                                       "' is empty: name a Qt platform, such as xcb or wayland" +
                                       kSeeHelp;
                }
                if (name == "display")
                    line.display = value;
            } else if (listed(kQtFlags, name) && !joined) {
                line.qtArguments.push_back(argv[i]);
            } else if (line.mistake.empty()) {
                line.mistake = listed(kQtOptionsWithValue, name)
                                   ? "wordloom: option '" + written + "' needs a value"
                                   : "wordloom: unknown option '" + written + "'";
                line.mistake += kSeeHelp;
            }
        }
    }
    if (!line.mistake.empty())
        line.action = CommandLine::Action::Mistake;
    // QApplication may write argv[argc], which is a null pointer.
    line.qtArguments.push_back(nullptr);
    return line;
}

QList<QByteArray> NamesThatExist(const QList<QByteArray>& names, std::string& leftOut)
{
    QList<QByteArray> there;
    for (const QByteArray& name : names) {
        // The drop's own test: anything at the name counts, a broken link too.
        struct stat st {};
        if (!name.isEmpty() && ::lstat(name.constData(), &st) == 0) {
            there.append(name);
            continue;
        }
        const int err = name.isEmpty() ? ENOENT : errno;
        // Shown escaped: a name is bytes and may hold a terminal's control sequence.
        const QByteArray shown = name.isEmpty() ? QByteArray("''") : ShownName(name).toLocal8Bit();
        leftOut += "wordloom: " + shown.toStdString() + ": " +
                   systemErrorText(err).toLocal8Bit().toStdString() + "\n";
    }
    return there;
}

std::string CommandLineHelp()
{
    return "Usage: wordloom [OPTION]... [FILE|FOLDER]...\n"
           "Opens the Wordloom window, which makes random sentences out of word lists kept\n"
           "in text files. Each FILE is added to the word files as given; each FOLDER is\n"
           "scanned with all folders below it and every file found there is added, as a\n"
           "dropped folder is.\n"
           "\n"
           "  -h, --help        show this help and exit\n"
           "  -V, --version     show the version and exit\n"
           "  --                end of options: every later argument is a file or folder\n"
           "  -platform NAME, -style NAME, -reverse, ...\n"
           "                    Qt's standard options, handed to Qt\n"
           "\n"
           "Keys in the window:\n"
           "  F1            Help\n"
           "  Ctrl+O        Add Text Files\n"
           "  Ctrl+Return   Start Generating\n"
           "  Ctrl+S        Save Results As Text File\n"
           "  Ctrl+Shift+S  Save As Comma Delimited\n"
           "  Ctrl+Shift+C  Copy Results To Clipboard\n"
           "  Ctrl+Q        close the window\n"
           "\n"
           "Exit status: 0 when the window was closed, 1 without a display to open it on,\n"
           "2 for a mistake on the command line.\n"
           "Batch generation without a window: wordloom-generate --help.\n";
}

std::string CommandLineVersion()
{
    return "wordloom " WORDLOOM_VERSION "\n";
}

}  // namespace wl
