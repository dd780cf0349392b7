// Scans a folder as the import does and prints what it found, so a test can run the
// scan as another user: "D <folder>" per folder of the set, then "F <path>" per file
// that an import of every extension appends, then "BOXES <count>".
#include "sources/FolderImport.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    wl::FakePlatform platform;
    QTextStream out(stdout);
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
