// SPDX-License-Identifier: MIT
// The folder browser and the recursive folder scan.
#include "AddFolder.h"

#include "platform/FileTests.h"
#include "platform/LocalText.h"
#include "platform/Platform.h"
#include "platform/Steps.h"
#include "sources/FileAttributes.h"
#include "sources/FolderDescriptors.h"
#include "sources/FolderNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wl {

namespace {

// A root folder is made of separators only ("/", or "//" when a separator was added to it).
bool isRootFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    for (QChar c : path)
        if (c != kFolderSeparator)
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

// The device and inode of a folder: the same folder reached by two paths has one.
using FolderId = std::pair<dev_t, ino_t>;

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

// The first phase of examining folder v: opens it into dir, or answers what becomes of a
// folder that cannot be opened or whose attributes mark it as not to be read (hidden +
// system). No answer: dir is open and the folder is to be read.
std::optional<Examined> openToExamine(Scan& scan, const Pending& v, Fd& dir)
{
    if (PathTooLong(v.path))
        return IsFolder(v.path) ? Examined::Kept : Examined::NotAFolder;
    const QByteArray native = FolderBytes(v.path);
    dir.fd = openFolder(v, native);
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
    return std::nullopt;
}

// A subfolder found by the reading, with the identity the loop guard checks.
using Found = std::vector<std::pair<Pending, FolderId>>;

// The second phase: reads the names in the open folder once, noting its files and the
// subfolders worth descending into. No answer: the whole folder was read.
std::optional<Examined> readEntries(Scan& scan, int dirFd, Found& found,
                                    std::vector<ScannedFile>& files)
{
    DirStream entries(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    if (!entries.isOpen())
        return dropsFolder(errno) ? Examined::Dropped : Examined::Kept;
    while (const dirent* entry = entries.next()) {
        const char* raw = entry->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0)
            continue;
        const EntryType type = examineEntry(dirFd, *entry);
        if (type.file) {
            // Whatever its bytes: the text keeps them (see FileNameText).
            files.push_back({FileNameText(raw), type.attributes == kAttrArchiveHidden});
            continue;
        }
        if (!type.folder)
            continue;
        scan.platform.pumpEvents();
        const QString name = FileNameText(raw);
        if (PathTooLong(name) || HasUnsafeChars(name) || name.contains(QLatin1Char('?')) ||
            name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // The path is the bare name until the names are sorted.
        found.emplace_back(Pending{name, nullptr, QByteArray(raw), type.attributes, false},
                           type.id);
    }
    if (errno != 0)
        return dropsFolder(errno) ? Examined::Dropped : Examined::Kept;
    return std::nullopt;
}

// The last phase: the subfolders found go on the next level's list in name order, each
// to be opened relative to this folder while it is held open.
void queueSubfolders(Scan& scan, const Pending& v, int dirFd, Found& found,
                     std::vector<Pending>& subfolders)
{
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return NameOrderLess(a.first.path, b.first.path);
    });
    std::shared_ptr<HeldFolder> held;
    for (auto& [sub, id] : found) {
        // A link back to an ancestor or to a folder found already would repeat a subtree,
        // and with two such links the paths multiply without end.
        if (!scan.seen.insert(id).second)
            continue;
        if (!held)
            held = HeldFolder::hold(dirFd);
        sub.path = v.path + sub.path + kFolderSeparator;
        sub.parent = held;
        subfolders.push_back(std::move(sub));
    }
}

// Steps 3 to 6 for one folder v of the set: its immediate subfolders go on the list of
// the next level, and the files in it are noted for the listing, from the same reading.
Examined examineFolder(Scan& scan, const Pending& v, ScannedFolder& out,
                       std::vector<Pending>& subfolders)
{
    Fd dir;
    if (const std::optional<Examined> answer = openToExamine(scan, v, dir))
        return *answer;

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
    Found found;
    std::vector<ScannedFile> files;
    if (const std::optional<Examined> answer = readEntries(scan, dir.fd, found, files))
        return *answer;

    // Subfolders and files come in name order (see ListFiles).
    std::sort(files.begin(), files.end(), [](const ScannedFile& a, const ScannedFile& b) {
        return NameOrderLess(a.name, b.name);
    });
    queueSubfolders(scan, v, dir.fd, found, subfolders);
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
            } else if (PathTooLong(v.path)) {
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
    while (folder.size() > 1 && folder.endsWith(kFolderSeparator))
        folder.chop(1);
    return folder;
}

}  // namespace wl
