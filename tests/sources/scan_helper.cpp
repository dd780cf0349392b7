// SPDX-License-Identifier: MIT
// Scans a folder as the import does and prints what it found, so a test can run the
// scan as another user: "D <folder>" per folder of the set, then "F <path>" per file
// that an import of every extension appends, then "BOXES <count>". With "scanned" after
// the folder, the files come from what the scan noted on its reading of each folder.
#include "sources/FolderImport.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && !(argc == 3 && QByteArray(argv[2]) == "scanned"))
        return 2;
    wl::FakePlatform platform;
    QTextStream out(stdout);
    if (argc == 3) {
        const auto folders = wl::ScanFolderTreeFiles(platform, QString::fromLocal8Bit(argv[1]));
        for (const wl::ScannedFolder& folder : folders)
            out << "D " << folder.path << '\n';
        for (const wl::ScannedFolder& folder : folders) {
            try {
                for (const QString& file : wl::ImportableFiles(folder, QStringLiteral("*.*")))
                    out << "F " << file << '\n';
            } catch (...) {
                out << "FAILED " << folder.path << '\n';
            }
        }
        out << "BOXES " << platform.boxes.size() << '\n';
        return 0;
    }
    const QStringList folders = wl::ScanFolderTree(platform, QString::fromLocal8Bit(argv[1]));
    for (const QString& folder : folders)
        out << "D " << folder << '\n';
    for (const QString& folder : folders) {
        try {
            for (const QString& file : wl::ImportableFiles(folder, QStringLiteral("*.*")))
                out << "F " << file << '\n';
        } catch (...) {
            out << "FAILED " << folder << '\n';
        }
    }
    out << "BOXES " << platform.boxes.size() << '\n';
    return 0;
}
