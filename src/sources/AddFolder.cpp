// SPDX-License-Identifier: MIT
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
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace wl {

namespace {

const QChar kSeparator = QDir::separator();

// Closes a directory stream on every way out, exceptions included.
class DirStream {
public:
    explicit DirStream(const QByteArray& path) : m_dir(::opendir(path.constData())) {}
    // Takes over the descriptor, also when it cannot be read as a folder.
    explicit DirStream(int fd) : m_dir(fd >= 0 ? ::fdopendir(fd) : nullptr)
    {
        if (!m_dir && fd >= 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
        }
    }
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
    return FileNameBytes(path);
}

// A name from the file system as text that names the same file (see FileNameText).
QString decodeName(QByteArrayView raw)
{
    return FileNameText(raw);
}

bool tooLong(const QString& path)
{
    return FileNameBytes(path).size() >= kPathLimit;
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

// An open folder whose subfolders are still to be examined: they are opened relative
// to it, so a deep chain costs one step per level instead of a walk of the whole path.
// Only so many are held at once; past that, folders are opened by their full path.
class HeldFolder {
public:
    static std::shared_ptr<HeldFolder> hold(int fd)
    {
        if (s_held >= maxHeld())
            return nullptr;
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        return copy < 0 ? nullptr : std::shared_ptr<HeldFolder>(new HeldFolder(copy));
    }
    ~HeldFolder()
    {
        ::close(m_fd);
        --s_held;
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    int fd() const { return m_fd; }

private:
    explicit HeldFolder(int fd) : m_fd(fd) { ++s_held; }
    // A few at most, and an eighth of the descriptors the process may open: the rest of
    // the program (handlers run by the pump among them) must still be able to open files.
    static int maxHeld()
    {
        struct rlimit files {};
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
            return kMaxHeld;
        return static_cast<int>(std::min<rlim_t>(kMaxHeld, files.rlim_cur / 8));
    }
    static constexpr int kMaxHeld = 128;
    static inline int s_held = 0;
    int m_fd;
};

// A folder found by the scan and not examined yet.
struct Pending {
    QString path;  // with its separator
    std::shared_ptr<HeldFolder> parent;
    QByteArray name;  // as the file system spells it, for opening relative to the parent
    int attributes = 0;
    bool start = false;  // one of the folders the scan was given
};

struct Scan {
    Platform& platform;
    std::set<FolderId> seen;
};

enum class Examined { Kept, Dropped, NotAFolder };

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

int openFolder(const Pending& v, const QByteArray& native)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    return v.parent ? ::openat(v.parent->fd(), v.name.constData(), flags)
                    : ::open(native.constData(), flags);
}

// The attributes of an entry of an open folder from what fstatat tells, as ReadAttributes
// would read them by path; false when the entry is neither a file nor a folder.
struct EntryType {
    bool folder = false;
    bool file = false;
    int attributes = 0;
    FolderId id{};
};

EntryType examineEntry(int dirFd, const dirent& entry)
{
    EntryType type;
    const char* name = entry.d_name;
    struct stat own {};
    struct stat target {};
    bool link = entry.d_type == DT_LNK;
    if (entry.d_type == DT_UNKNOWN || entry.d_type == DT_DIR ||
        (entry.d_type == DT_REG && name[0] == '.')) {
        // Folders need their identity for the loop guard, hidden files their write bit.
        if (::fstatat(dirFd, name, &own, AT_SYMLINK_NOFOLLOW) != 0)
            return type;
        link = S_ISLNK(own.st_mode);
        target = own;
    } else if (entry.d_type == DT_REG) {
        target.st_mode = S_IFREG | S_IWUSR;
    } else if (!link) {
        return type;  // a FIFO, a device or a socket is passed over without being opened
    }
    if (link && ::fstatat(dirFd, name, &target, 0) != 0)
        return type;
    type.folder = S_ISDIR(target.st_mode);
    type.file = S_ISREG(target.st_mode);
    type.attributes = AttributesOf(target.st_mode, link, name[0] == '.');
    type.id = FolderId(target.st_dev, target.st_ino);
    return type;
}

// Steps 3 to 6 for one folder v of the set: its immediate subfolders go on the list of
// the next level, and the files in it are noted for the listing, from the same reading.
Examined examineFolder(Scan& scan, const Pending& v, ScannedFolder& out,
                       std::vector<Pending>& subfolders)
{
    if (tooLong(v.path))
        return IsFolder(v.path) ? Examined::Kept : Examined::NotAFolder;
    const QByteArray native = withSeparator(v.path);
    Fd dir{openFolder(v, native)};
    if (dir.fd < 0) {
        // The rare way: the folder cannot be opened. Tell why as the plain tests would.
        const int openError = errno;
        if (!IsFolder(v.path))
            return Examined::NotAFolder;
        scan.platform.pumpEvents();
        if (!isRootFolder(v.path)) {
            const AttributeRead attributes = ReadAttributes(v.path);
            if (!attributes.ok())
                return dropsFolder(attributes.error) ? Examined::Dropped : Examined::Kept;
            if (isHiddenSystemFolder(attributes.value))
                return Examined::Kept;
        }
        return dropsFolder(openError) ? Examined::Dropped : Examined::Kept;
    }
    scan.platform.pumpEvents();
    if (!isRootFolder(v.path)) {
        int attributes = v.attributes;
        if (v.start) {
            const AttributeRead read = ReadAttributes(v.path);
            if (!read.ok())
                return dropsFolder(read.error) ? Examined::Dropped : Examined::Kept;
            attributes = read.value;
        }
        if (isHiddenSystemFolder(attributes))
            return Examined::Kept;
    }

    // The folder's state before its names are read: a listing later trusts the names
    // only while the folder is still in this state (see ImportableFiles).
    struct stat self {};
    if (::fstat(dir.fd, &self) != 0)
        return Examined::Kept;
    // A folder that may be read but not searched gives names of files nobody can open
    // and of folders nobody can enter: it stays in the set with nothing in it, as a
    // listing of it finds.
    if (::faccessat(dir.fd, ".", X_OK, AT_EACCESS) != 0) {
        out.state = FolderState::of(self);
        out.listed = true;
        return Examined::Kept;
    }
    DirStream entries(::fcntl(dir.fd, F_DUPFD_CLOEXEC, 0));
    if (!entries.isOpen())
        return dropsFolder(errno) ? Examined::Dropped : Examined::Kept;
    std::vector<std::pair<Pending, FolderId>> found;
    std::vector<ScannedFile> files;
    while (const dirent* entry = entries.next()) {
        const char* raw = entry->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0)
            continue;
        const EntryType type = examineEntry(dir.fd, *entry);
        if (type.file) {
            // Whatever its bytes: the text keeps them (see FileNameText).
            files.push_back({decodeName(raw), type.attributes == kAttrArchiveHidden});
            continue;
        }
        if (!type.folder)
            continue;
        scan.platform.pumpEvents();
        const QString name = decodeName(raw);
        if (tooLong(name) || HasUnsafeChars(name) || name.contains(QLatin1Char('?')) ||
            name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // The path is the bare name until the names are sorted.
        found.emplace_back(Pending{name, nullptr, QByteArray(raw), type.attributes, false},
                           type.id);
    }
    if (errno != 0)
        return dropsFolder(errno) ? Examined::Dropped : Examined::Kept;

    // Subfolders and files come in name order (see ListFiles).
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return nameOrderLess(a.first.path, b.first.path);
    });
    std::sort(files.begin(), files.end(), [](const ScannedFile& a, const ScannedFile& b) {
        return nameOrderLess(a.name, b.name);
    });
    std::shared_ptr<HeldFolder> held;
    for (auto& [sub, id] : found) {
        // A link back to an ancestor or to a folder found already would repeat a subtree,
        // and with two such links the paths multiply without end.
        if (!scan.seen.insert(id).second)
            continue;
        if (!held)
            held = HeldFolder::hold(dir.fd);
        sub.path = v.path + sub.path + kSeparator;
        sub.parent = held;
        subfolders.push_back(std::move(sub));
    }
    out.files = std::move(files);
    out.state = FolderState::of(self);
    // File times tick coarsely: a change made within the same tick as the last one
    // before the reading would leave them as they were. The names of a folder changed
    // that recently are not trusted; the listing reads it again.
    out.listed = !out.state.changedWithin(kTrustAfterNs);
    return Examined::Kept;
}

// The scan of one level of the set after the other: each folder is read once, and each
// folder found is tested once, whatever its depth.
std::vector<ScannedFolder> scanFolders(Scan& scan, std::vector<Pending> level, bool recurse)
{
    Steps steps(scan.platform, QLatin1String(kScanLocation));
    std::vector<ScannedFolder> set;
    bool examine = true;
    while (!level.empty()) {
        std::vector<Pending> next;
        for (Pending& v : level) {
            ScannedFolder folder{v.path, false, {}, {}, v.start};
            // Folders marked hidden + system below the starting ones are neither read nor
            // added.
            if (!v.start && !isRootFolder(v.path) && isHiddenSystemFolder(v.attributes))
                continue;
            Examined examined = Examined::Kept;
            if (examine) {
                try {
                    examined = examineFolder(scan, v, folder, next);
                } catch (...) {
                    // Any other failure ends the work on this folder, silently; it stays.
                }
            } else if (tooLong(v.path)) {
                examined = Examined::NotAFolder;
            }
            v.parent.reset();  // the parent's descriptor goes with its last subfolder
            if (examined == Examined::Dropped)
                continue;
            // A folder found below the starting ones is added only while it is a folder
            // the file system can still reach; the starting ones always stay.
            if (!v.start && examined == Examined::NotAFolder)
                continue;
            steps.run(4, [&] { set.push_back(std::move(folder)); });
        }
        level = std::move(next);
        examine = recurse;
    }
    // Step 4: a folder found below the starting ones joins the set only if it is still a
    // folder once the scan is done; one renamed or removed meanwhile is left out quietly.
    steps.run(4, [&] {
        std::vector<ScannedFolder> kept;
        kept.reserve(set.size());
        FolderLookup lookup;
        for (ScannedFolder& folder : set) {
            struct stat st {};
            if (!folder.start) {
                if (!lookup.stat(folder.path, st) || !S_ISDIR(st.st_mode))
                    continue;
                scan.platform.pumpEvents();
            }
            kept.push_back(std::move(folder));
        }
        set = std::move(kept);
    });
    return set;
}

}  // namespace

std::vector<ScannedFolder> ScanFolders(Platform& platform, const QStringList& folders, bool recurse)
{
    Scan scan{platform, {}};
    std::vector<Pending> level;
    for (const QString& folder : folders) {
        struct stat st {};
        if (!folder.contains(QChar(0)) && ::stat(FileNameBytes(folder).constData(), &st) == 0 &&
            S_ISDIR(st.st_mode))
            scan.seen.insert(FolderId(st.st_dev, st.st_ino));
        level.push_back(Pending{folder, nullptr, {}, 0, true});
    }
    return scanFolders(scan, std::move(level), recurse);
}

void GetSubDirectories2016(Platform& platform, QStringList& folders, bool recurse)
{
    QStringList set;
    for (const ScannedFolder& folder : ScanFolders(platform, folders, recurse))
        set.append(folder.path);
    folders = std::move(set);
}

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

QStringList ListFiles(const QString& folder, const QString& pattern)
{
    const QByteArray native = withSeparator(folder);
    DirStream dir(native);
    if (!dir.isOpen()) {
        const int error = errno;
        throw Error(systemErrorText(error) + QStringLiteral(": ") + folder);
    }
    const QString foldedPattern = pattern.toCaseFolded();
    const QString prefix = decodeName(native);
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
        const QByteArray native = FileNameBytes(path);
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

FolderLookup::~FolderLookup()
{
    for (const Held& held : m_held)
        ::close(held.fd);
}

bool FolderLookup::stat(const QString& path, struct stat& st)
{
    if (path.contains(QChar(0)))
        return false;
    QStringView trimmed(path);
    while (trimmed.size() > 1 && trimmed.endsWith(kSeparator))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(kSeparator);
    const QStringView parent = trimmed.left(slash + 1);
    const QByteArray name = FileNameBytes(trimmed.mid(slash + 1).toString());
    int parentFd = -1;
    if (slash >= 0 && !name.isEmpty() && !tooLong(path)) {
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
            if (it->path == parent) {
                parentFd = it->fd;
                break;
            }
    }
    int fd = -1;
    if (parentFd >= 0) {
        if (::fstatat(parentFd, name.constData(), &st, 0) != 0)
            return false;
        fd = S_ISDIR(st.st_mode)
                 ? ::openat(parentFd, name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                 : -1;
    } else {
        const QByteArray native = FileNameBytes(path);
        if (::stat(native.constData(), &st) != 0)
            return false;
        // Holding a folder costs an open and a close; it pays only where walking its
        // path again would cost more, deep down a tree.
        fd = S_ISDIR(st.st_mode) && native.size() > kHoldBeyondBytes
                 ? ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                 : -1;
    }
    if (fd >= 0) {
        if (m_held.size() == kHeld) {
            ::close(m_held.front().fd);
            m_held.erase(m_held.begin());
        }
        m_held.push_back({trimmed.toString() + kSeparator, fd});
    }
    return true;
}

FolderState FolderState::of(const struct stat& st)
{
    constexpr qint64 kNs = 1000 * 1000 * 1000;
    return {st.st_dev, st.st_ino, qint64(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec};
}

bool FolderState::changedWithin(qint64 ns) const
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000 * 1000 * 1000 + now.tv_nsec;
    return nowNs - std::max(modifiedNs, changedNs) < ns;
}

bool WildcardMatchFolded(const QString& foldedPattern, const QString& name)
{
    return matchPattern(foldedPattern, name);
}

}  // namespace wl
