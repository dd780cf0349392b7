// SPDX-License-Identifier: MIT
#include "CommandRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

QString commandPath()
{
    // The command is looked up in the running test executable's own folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/wordloom-generate");
}

Run run(const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(commandPath(), args);
    if (!process.waitForStarted())
        qFatal("cannot start %s", qPrintable(commandPath()));
    process.write(input);
    // Closing the write channel ends the command's input, so a command reading standard input is
    // not left waiting.
    process.closeWriteChannel();
    // Waits at most 120 seconds; the exit code and output are read as they stand at that point.
    process.waitForFinished(120000);
    Run result;
    result.exitCode = process.exitCode();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

Run runBytes(const QList<QByteArray>& args, const QString& folder, int outFd, int inFd)
{
    const QByteArray program = QFile::encodeName(commandPath());
    const QByteArray where = QFile::encodeName(folder);
    // argv points into program and the args' bytes, which stay alive until execv, and it ends with
    // the null entry execv requires.
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& arg : args)
        argv.push_back(const_cast<char*>(arg.constData()));
    argv.push_back(nullptr);
    int err[2];
    if (::pipe(err) != 0)
        qFatal("no pipe");
    const pid_t pid = ::fork();
    // In the child, SIGINT and SIGTERM are reset to their defaults so ignored dispositions are not
    // inherited; any failure before or during exec exits with 127.
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        if (::chdir(where.constData()) != 0 || ::dup2(outFd, 1) < 0 || ::dup2(err[1], 2) < 0 ||
            (inFd != -1 && ::dup2(inFd, 0) < 0))
            ::_exit(127);
        ::close(err[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    Run result;
    char buffer[4096];
    // The parent has closed its write end, so read returns 0 once the child's copy closes.
    // Draining before waitpid keeps a full pipe from blocking the child.
    for (ssize_t got; (got = ::read(err[0], buffer, sizeof buffer)) > 0;)
        result.err.append(buffer, got);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that did not exit normally counts as crashed, with exit code -1.
    result.crashed = !WIFEXITED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
