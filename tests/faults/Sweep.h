// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace wl::test {

// One file call of a path, as the recording run of FaultShim listed it: its number
// among the calls counted, its name, and the errors it can give.
struct FileCall {
    long number = 0;
    QString name;
    QStringList errors;
};

// The calls a FaultShim log lists.
QList<FileCall> ReadFileCalls(const QString& logPath);

// Adds a row to the current test's table for every call and every error it can give
// (columns "at" long, "call" QString, "error" QString), and prints how many calls and
// faults the path has.
void AddSweepRows(const QString& pathName, const QList<FileCall>& calls);

// Whether the call the run failed (its log's call number `at`) is the call of that
// number in the recording: a run whose calls came otherwise (a timer's event handled
// between two steps of a loaded machine) failed another call, and is run again.
bool FailedAsRecorded(const QString& logPath, long at, const QString& call);
// How often a row is run at most until its fault falls on the recorded call.
constexpr int kAttempts = 5;
// A row whose fault fell on another call in every attempt is skipped, not failed: the
// recording is made by the same build, so only timing makes a run's calls differ, and no
// fault of the program does. CountSweptRow counts the rows that were swept and the ones
// skipped so; a sweep that skipped more than a quarter of its rows swept too little.
void CountSweptRow(bool asRecorded);
bool SweptEnough();

// An error that the program must ride over without a word: a call cut short by a signal
// (EINTR), or a read or write that did part of its work (SHORT).
bool MustBeRetried(const QString& error);

// The system's description of the named error, as the program's messages give it.
QString DescriptionOf(const QString& error);

// The names in a folder, hidden ones too, sorted.
QStringList FolderNames(const QString& folder);

// What a target file is: its bytes and what must outlive a replacement.
struct FileState {
    bool exists = false;
    QByteArray bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    bool operator==(const FileState&) const = default;
};
FileState StateOf(const QString& path);
QString Describe(const FileState& state);

// How many descriptors this process has open.
int OpenDescriptors();

}  // namespace wl::test
