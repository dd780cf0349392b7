// SPDX-License-Identifier: MIT
#include "DisplayWatch.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace wl {

namespace {

struct HeldMessage {
    QtMsgType type;
    // Qt's contexts point at string literals of its own code, which stay valid.
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

QtMessageHandler g_previous = nullptr;
std::vector<HeldMessage>* g_held = nullptr;
// Standard error as it was, while what the platform's libraries write there themselves
// (libwayland does, without asking Qt) goes to a scratch file instead.
int g_stderr = -1;
FILE* g_scratch = nullptr;

void restoreStandardError()
{
    if (g_stderr < 0)
        return;
    std::fflush(stderr);
    ::dup2(g_stderr, STDERR_FILENO);
    ::close(g_stderr);
    g_stderr = -1;
}

// The platform asked for on the command line, which Qt takes over QT_QPA_PLATFORM, and
// the display asked for, which Qt tries instead of DISPLAY.
std::string g_platform;
std::string g_display;

// asked: a platform was chosen, which may not be the one that reads the variable, so
// its value is given without saying that nothing answers there.
std::string describe(const char* variable, bool asked)
{
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return std::string(variable) + " is not set";
    return std::string(variable) + "=" + value + (asked ? "" : " does not answer");
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The platform could not be started: say what is missing, in one line, and end
        // without the abort and Qt's lines about plugins the user never chose.
        restoreStandardError();
        std::fputs(MissingDisplayLine(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_held->push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

const char* MissingDisplayLine()
{
    static std::string line;
    std::string asked;
    if (!g_platform.empty())
        asked = "the Qt platform " + g_platform + " did not start; ";
    else if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform)
        asked = std::string("QT_QPA_PLATFORM=") + platform + " did not start; ";
    const std::string x = g_display.empty()
                              ? describe("DISPLAY", !asked.empty())
                              : "-display " + g_display + (asked.empty() ? " does not answer" : "");
    line = "wordloom: no display to open the window on (" + asked + x + ", " +
           describe("WAYLAND_DISPLAY", !asked.empty()) + ")";
    return line.c_str();
}

DisplayWatch::DisplayWatch(const std::string& platform, const std::string& display)
{
    g_platform = platform;
    g_display = display;
    g_held = new std::vector<HeldMessage>;
    g_previous = qInstallMessageHandler(hold);
    std::fflush(stderr);
    g_scratch = std::tmpfile();
    if (g_scratch) {
        g_stderr = ::dup(STDERR_FILENO);
        if (g_stderr < 0 || ::dup2(::fileno(g_scratch), STDERR_FILENO) < 0)
            restoreStandardError();
    }
}

DisplayWatch::~DisplayWatch()
{
    // The window system started: what was written meanwhile is passed on as it came.
    restoreStandardError();
    if (g_scratch) {
        std::rewind(g_scratch);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, g_scratch)) > 0)
            std::fwrite(buffer, 1, n, stderr);
        std::fclose(g_scratch);
        g_scratch = nullptr;
    }
    qInstallMessageHandler(g_previous);
    std::vector<HeldMessage>* held = g_held;
    g_held = nullptr;
    for (const HeldMessage& m : *held) {
        const QMessageLogContext context(m.file, m.line, m.function, m.category);
        if (g_previous)
            g_previous(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
    delete held;
}

}  // namespace wl
