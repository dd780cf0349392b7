// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Runs of the built wordloom-generate, which the tests find beside themselves.
struct Run {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

QString commandPath();

// Runs the command with input on its standard input (a pipe, closed after input).
Run run(const QStringList& args, const QByteArray& input = QByteArray());

// Runs the command with arguments given as the bytes of argv (QProcess would encode
// them), in folder, with standard output on outFd and, when inFd is not -1, standard
// input on inFd. Standard error is collected.
Run runBytes(const QList<QByteArray>& args, const QString& folder, int outFd, int inFd = -1);
