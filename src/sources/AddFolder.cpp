#include "AddFolder.h"

#include "platform/Error.h"
#include "platform/FileTests.h"
#include "platform/LocalText.h"
#include "platform/Platform.h"
#include "platform/Steps.h"
#include "sources/FileAttributes.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace wl {

namespace {

const QChar kSeparator = QDir::separator();

// Closes a directory stream on every way out, exceptions included.
class DirStream {
public:
    explicit DirStream(const QByteArray& path) : m_dir(::opendir(path.constData())) {}
    ~DirStream()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    // The next entry, or nullptr at the end or on failure (errno tells which).
    dirent* next()
    {
        errno = 0;
        return ::readdir(m_dir);
    }

private:
    DIR* m_dir;
};

QByteArray withSeparator(const QString& folder)
{
    QString path = folder;
    if (!path.endsWith(kSeparator))
        path += kSeparator;
    return QFile::encodeName(path);
}

// A name from the file system, decoded keeping a leading U+FEFF (see DecodeLocal).
QString decodeName(QByteArrayView raw)
{
    return DecodeLocal(raw);
}

bool tooLong(const QString& path)
{
    return QFile::encodeName(path).size() >= kPathLimit;
}

// A root folder is made of separators only ("/", or "//" when a separator was added to it).
bool isRootFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    for (QChar c : path)
        if (c != kSeparator)
            return false;
    return true;
}

// Permission denied and path not found drop a folder from the set; other failures keep it.
bool dropsFolder(int error)
{
    return error == EACCES || error == EPERM || error == ENOENT || error == ENOTDIR;
}

bool isHiddenSystemFolder(int attributes)
{
    return attributes == kAttrHiddenSystemFolder || attributes == kAttrHiddenSystemLink;
}

bool matchFolded(QStringView pattern, QStringView name)
{
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    auto step = [&](qsizetype at) {
        if (name[at].isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate())
            return qsizetype(2);
        return qsizetype(1);
    };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('?')) {
            ++p;
            n += step(n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // Let the last star take one more character and try again from there.
            p = starP + 1;
            starN += step(starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// A pattern ending in ".*" also matches names without the dot, as "*.*" matches "README".
bool matchPattern(const QString& foldedPattern, const QString& name)
{
    const QString folded = name.toCaseFolded();
    if (matchFolded(foldedPattern, folded))
        return true;
    return foldedPattern.endsWith(QLatin1String(".*")) &&
           matchFolded(QStringView(foldedPattern).chopped(2), folded);
}

// The device and inode of a folder: the same folder reached by two paths has one.
using FolderId = std::pair<dev_t, ino_t>;

// Name order, without regard to case first, as a Windows file system lists a folder.
bool nameOrderLess(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

struct Scan {
    Platform& platform;
    std::set<FolderId> seen;
};

enum class Examined { Kept, Dropped };

// Steps 3 to 6 for one folder v of the set: its immediate subfolders go on the list.
Examined examineFolder(Scan& scan, const QString& v, QStringList& subfolders)
{
    if (!IsFolder(v) || tooLong(v))
        return Examined::Kept;
    scan.platform.pumpEvents();
    if (!isRootFolder(v)) {
        const AttributeRead attributes = ReadAttributes(v);
        if (!attributes.ok())
            return dropsFolder(attributes.error) ? Examined::Dropped : Examined::Kept;
        if (isHiddenSystemFolder(attributes.value))
            return Examined::Kept;
    }
    const QByteArray native = withSeparator(v);
    DirStream dir(native);
    if (!dir.isOpen())
        return dropsFolder(errno) ? Examined::Dropped : Examined::Kept;
    std::vector<std::pair<QString, FolderId>> found;
    while (const dirent* entry = dir.next()) {
        const char* raw = entry->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0)
            continue;
        // Only folders (and links that lead to one) are looked at; a FIFO or a broken
        // link is passed over without being opened.
        if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        struct stat st {};
        if (::stat((native + raw).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        scan.platform.pumpEvents();
        const QString name = decodeName(raw);
        if (tooLong(name) || HasUnsafeChars(name) || name.contains(QLatin1Char('?')) ||
            name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        found.emplace_back(name, FolderId(st.st_dev, st.st_ino));
    }
    if (errno != 0)
        return dropsFolder(errno) ? Examined::Dropped : Examined::Kept;
    // Subfolders come in name order, as files do (see ListFiles).
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return nameOrderLess(a.first, b.first); });
    for (const auto& [name, id] : found) {
        // A link back to an ancestor or to a folder found already would repeat a subtree,
        // and with two such links the paths multiply without end.
        if (!scan.seen.insert(id).second)
            continue;
        subfolders.append(v + name + kSeparator);
    }
    return Examined::Kept;
}

void scanFolders(Scan& scan, QStringList& folders, bool recurse)
{
    Steps steps(scan.platform, QLatin1String(kScanLocation));
    QStringList subfolders;

    for (qsizetype i = 0; i < folders.size();) {
        const QString v = folders.at(i);
        Examined examined = Examined::Kept;
        try {
            examined = examineFolder(scan, v, subfolders);
        } catch (...) {
            // Any other failure ends the work on this folder, silently; it stays.
        }
        if (examined == Examined::Dropped) {
            // The first entry equal to v goes; it is at i or before, so the next entry
            // to examine now sits at i.
            folders.removeAt(folders.indexOf(v));
            continue;
        }
        ++i;
    }

    if (recurse && !subfolders.isEmpty())
        steps.run(3, [&] { scanFolders(scan, subfolders, true); });

    steps.run(4, [&] {
        for (const QString& w : std::as_const(subfolders)) {
            if (!IsFolder(w))
                continue;
            scan.platform.pumpEvents();
            if (isRootFolder(w)) {
                folders.append(w);
                continue;
            }
            // A folder that vanished since it was found is passed over like one that
            // is no longer a folder.
            const AttributeRead attributes = ReadAttributes(w);
            if (attributes.ok() && !isHiddenSystemFolder(attributes.value))
                folders.append(w);
        }
    });
}

}  // namespace

QString BrowseForFolder(Platform& platform, const QString& title, const QString& initialFolder)
{
    QString folder = platform.browseForFolder(title, initialFolder);
    const qsizetype nul = folder.indexOf(QChar(0));
    if (nul >= 0)
        folder.truncate(nul);
    while (folder.size() > 1 && folder.endsWith(kSeparator))
        folder.chop(1);
    return folder;
}

void GetSubDirectories2016(Platform& platform, QStringList& folders, bool recurse)
{
    Scan scan{platform, {}};
    for (const QString& folder : std::as_const(folders)) {
        struct stat st {};
        if (!folder.contains(QChar(0)) && ::stat(QFile::encodeName(folder).constData(), &st) == 0 &&
            S_ISDIR(st.st_mode))
            scan.seen.insert(FolderId(st.st_dev, st.st_ino));
    }
    scanFolders(scan, folders, recurse);
}

QStringList ListFiles(const QString& folder, const QString& pattern)
{
    const QByteArray native = withSeparator(folder);
    DirStream dir(native);
    if (!dir.isOpen()) {
        const int error = errno;
        throw Error(systemErrorText(error) + QStringLiteral(": ") + folder);
    }
    const QString foldedPattern = pattern.toCaseFolded();
    const QString prefix = QFile::decodeName(native);
    // Room for a hundred names at first; beyond that the list grows geometrically, so a
    // folder of a hundred thousand files costs no more copying than it must.
    QStringList names;
    names.reserve(100);
    while (const dirent* entry = dir.next()) {
        // Folders never match; "." and ".." are folders too.
        if (entry->d_type == DT_DIR)
            continue;
        const QString name = decodeName(entry->d_name);
        if (!matchPattern(foldedPattern, name))
            continue;
        if (IsFilePresent(prefix + name))
            names.append(name);
    }
    if (errno != 0) {
        const int error = errno;
        throw Error(systemErrorText(error) + QStringLiteral(": ") + folder);
    }
    // The directory's own order is a hash order on most Linux file systems: it changes
    // from copy to copy and means nothing to the user. Names come in name order instead,
    // without regard to case first, as a Windows file system lists them, so "1-openers"
    // comes before "2-adjectives" wherever the files were copied.
    std::sort(names.begin(), names.end(), nameOrderLess);
    return names;
}

bool IsFilePresent(const QString& path) noexcept
{
    try {
        if (path.isEmpty() || path.contains(QChar(0)))
            return false;
        struct stat st {};
        const QByteArray native = QFile::encodeName(path);
        return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
    } catch (...) {
        return false;
    }
}

bool HasUnsafeChars(const QString& name)
{
    // A name that the local 8-bit encoding cannot carry, such as one read from bytes
    // that were not valid there (they became U+FFFD), counts as holding "?".
    if (decodeName(name.toLocal8Bit()) != name)
        return true;
    for (const char32_t code : name.toUcs4()) {
        if (code < 32 || (code >= 127 && code <= 159) || code == U'?' || code == 0xFFFD)
            return true;
    }
    return false;
}

bool WildcardMatch(const QString& pattern, const QString& name)
{
    return matchPattern(pattern.toCaseFolded(), name);
}

}  // namespace wl
