// Files: lazily read file buffers, writing a buffer to a descriptor or over a path, and the
// few file system queries of the library.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "foundation/buffer.h"
#include "foundation/buffer_internal.h"
#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

OvTypeInfo ovFileType = OV_TYPE_INFO(OvFile, ovDestructFile, 1);

OvFile* ovNewFile(int32_t descriptor) {
    auto* file = ovNewStructOf<OvFile>(&ovFileType);
    file->descriptor = descriptor;
    return file;
}

void ovDestructFile(void* record) {
    auto* file = static_cast<OvFile*>(record);
    if (file->descriptor > 2) close(file->descriptor);
    file->descriptor = -1;
}

namespace {

/*
 * Reads at the source offset itself (pread): parts are filled in whatever order they are
 * needed, and the descriptor's position means nothing to them. What the file no longer
 * delivers (it shrank, or a read failed) is zero, never uninitialised memory.
 */
void fileFiller(void* destination, int64_t sourceOffset, int64_t count, void* data) {
    auto* file = static_cast<OvFile*>(data);
    auto* cursor = static_cast<uint8_t*>(destination);
    int64_t done = 0;
    while (done < count) {
        ssize_t n = pread(file->descriptor, cursor + done, static_cast<size_t>(count - done),
                          static_cast<off_t>(sourceOffset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    if (done < count) std::memset(cursor + done, 0, static_cast<size_t>(count - done));
}

void releaseFile(void* data) {
    ovRelease(data);
}

} // namespace

/*
 * An inner buffer reads the file through a limited source; the returned buffer refers to
 * the inner one, so that its parts share the inner buffer's page blocks. Only regular
 * files are read: a directory, a pipe or a device gives an empty buffer, as a missing file
 * does (opening is non-blocking so that a FIFO cannot stall the open itself).
 */
OvBuffer* ovNewBufferWithInputPath(const char* path) {
    OvBuffer* buffer = ovNewBuffer(false);
    buffer->flags = OV_BUFFER_FIXED_RANGE;
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return buffer;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return buffer;
    }
    OvFile* file = ovNewFile(descriptor);
    int64_t size = static_cast<int64_t>(info.st_size);

    OvBufferSource* fileSource = ovNewBufferSource(fileFiller, nullptr);
    fileSource->data = file;
    fileSource->dataDestructor = releaseFile;
    fileSource->flags = OV_BUFFER_SOURCE_LIMITED;
    fileSource->limit = OvRangei64{0, size};
    OvBuffer* inner = ovNewBufferWithCustomSource(fileSource, 0);
    inner->flags = OV_BUFFER_FIXED_RANGE;
    ovExtendBufferRange(inner, 0, size);

    buffer->source = ovNewBufferSource(nullptr, inner);
    ovRelease(inner);
    ovExtendBufferRange(buffer, 0, size);
    return buffer;
}

namespace {

// Parts handed to the kernel in one call: many small parts (formatted lines, shared
// strings) would otherwise cost a system call each.
constexpr int kWriteBatch = 512;

/*
 * Writes the whole batch, going on after a short write from where the kernel stopped.
 */
bool writeBatch(int descriptor, struct iovec* batch, int count) {
    while (count > 0) {
        ssize_t n = writev(descriptor, batch, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        while (count > 0 && static_cast<size_t>(n) >= batch->iov_len) {
            n -= static_cast<ssize_t>(batch->iov_len);
            batch++;
            count--;
        }
        if (count > 0) {
            batch->iov_base = static_cast<uint8_t*>(batch->iov_base) + n;
            batch->iov_len -= static_cast<size_t>(n);
        }
    }
    return true;
}

} // namespace

/*
 * write() may take fewer bytes than offered or be interrupted; both are retried, and any
 * other failure is reported so that a caller saving a document can tell the user.
 */
bool ovWriteBufferToFile(OvBuffer* buffer, OvFile* file) {
    if (buffer->range.length == 0) return true;
    if (!file || file->descriptor < 0) return false;
    ovCacheBufferRange(buffer, buffer->range.origin, buffer->range.length);
    struct iovec batch[kWriteBatch];
    int count = 0;
    for (OvTreeItem* leaf = ovNextBufferLeaf(buffer, nullptr); leaf;
         leaf = ovNextBufferLeaf(buffer, leaf)) {
        OvBufferPart* part = ovBufferPartOfLeaf(buffer, leaf);
        batch[count++] = iovec{ovBufferPartBytes(part), static_cast<size_t>(part->byteSize)};
        if (count == kWriteBatch) {
            if (!writeBatch(file->descriptor, batch, count)) return false;
            count = 0;
        }
    }
    return writeBatch(file->descriptor, batch, count);
}

namespace {

// What each step was doing, for the failure's reason.
const char* const replaceStepTexts[] = {
    "",
    "making a new file beside the path",
    "setting the new file's mode",
    "writing the new file",
    "syncing the new file to the disk",
    "closing the new file",
    "renaming the new file over the path",
};

bool failReplace(OvFileReplaceResult* result, int32_t step, int error) {
    if (!result) return false;
    result->step = step;
    result->error = error;
    if (error != 0) {
        std::snprintf(result->reason, sizeof result->reason, "%s: %s", replaceStepTexts[step],
                      std::strerror(error));
    } else {
        std::snprintf(result->reason, sizeof result->reason, "%s", replaceStepTexts[step]);
    }
    return false;
}

/*
 * The directory part of a path ("." when it has none).
 */
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

/*
 * The rename is only durable once the folder's entry is on disk too; a folder that cannot
 * be synced (some file systems refuse) does not make the replacement fail.
 */
void syncFolder(const std::string& folder) noexcept {
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

// Where the file at the path already is, and what of it a new file takes over.
struct OldFile {
    bool exists; // a regular file is there
    struct stat info;
};

OldFile oldFileAt(const std::string& target) {
    OldFile old{};
    old.exists = stat(target.c_str(), &old.info) == 0 && S_ISREG(old.info.st_mode);
    return old;
}

/*
 * The new file stands in for the old one, so it keeps the old one's owner, group and mode: a
 * private document stays private. Only root may give a file away, and a group the user is
 * not in is refused; the file then stays the user's, with the group it could have. The mode
 * is set after the owner, as a change of owner clears the set-id bits.
 */
bool takeOverOldFile(int descriptor, const OldFile& old, uint32_t mode) {
    if (!old.exists) {
        // A new file gets what open would have given it: the mode under the user's umask,
        // which can only be read by setting it (and at once back).
        mode_t mask = umask(022);
        umask(mask);
        return fchmod(descriptor, static_cast<mode_t>(mode) & ~mask) == 0;
    }
    if (fchown(descriptor, old.info.st_uid, old.info.st_gid) != 0)
        (void)!fchown(descriptor, static_cast<uid_t>(-1), old.info.st_gid);
    return fchmod(descriptor, old.info.st_mode & 07777) == 0;
}

/*
 * Writes the buffer through the descriptor, by way of the file record, and syncs it; step
 * and error tell the first failure. The descriptor stays the caller's: the record lets go of
 * it again also when memory runs out while the buffer's parts are filled.
 */
void writeAndSync(OvFile* file, OvBuffer* buffer, int descriptor, int32_t* step, int* error) {
    file->descriptor = descriptor;
    errno = 0;
    try {
        if (!ovWriteBufferToFile(buffer, file)) {
            *step = OV_FILE_REPLACE_WRITE;
            *error = errno;
        } else if (fsync(descriptor) != 0) {
            *step = OV_FILE_REPLACE_SYNC;
            *error = errno;
        }
    } catch (const std::bad_alloc&) {
        file->descriptor = -1;
        throw;
    }
    file->descriptor = -1;
}

/*
 * A folder in which no new file can be made (write-protected, or the sticky bit of another's
 * folder) may still hold a file the user can write: it is then written where it is, opened
 * write-only and truncated, and synced. That is the only way such a file can be saved at all;
 * it gives up the whole-or-nothing of the rename, so it is taken only then. Returns false
 * with step and error set when it failed; *opened says whether the file was opened, since an
 * open the folder refused is not this path's failure but the folder's.
 */
bool writeInPlace(const std::string& target, OvBuffer* buffer, int32_t* step, int* error,
                  bool* opened) {
    *opened = false;
    // Made before the truncating open, so that running out of memory here loses nothing.
    OvFile* file = ovNewFile(-1);
    int descriptor = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0) {
        ovRelease(file);
        return false;
    }
    *opened = true;
    try {
        writeAndSync(file, buffer, descriptor, step, error);
    } catch (const std::bad_alloc&) {
        ovRelease(file);
        close(descriptor);
        throw;
    }
    ovRelease(file);
    if (close(descriptor) != 0 && *step == OV_FILE_REPLACE_DONE) {
        *step = OV_FILE_REPLACE_CLOSE;
        *error = errno;
    }
    return *step == OV_FILE_REPLACE_DONE;
}

constexpr char kSavingMark[] = ".saving-";
constexpr size_t kSavingMarkLength = sizeof kSavingMark - 1;
constexpr size_t kUniqueLength = 6; // the XXXXXX that mkostemp replaces

/*
 * Whether name is "<base>.saving-" and six letters or digits: a temporary file of a
 * replacement of base, never of a file whose name merely starts the same way.
 */
bool isLeftoverOf(const char* name, const char* base, size_t baseLength) {
    if (std::strncmp(name, base, baseLength) != 0) return false;
    name += baseLength;
    if (std::strncmp(name, kSavingMark, kSavingMarkLength) != 0) return false;
    name += kSavingMarkLength;
    size_t count = 0;
    for (; name[count]; count++) {
        unsigned char c = static_cast<unsigned char>(name[count]);
        bool alphanumeric =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return false;
    }
    return count == kUniqueLength;
}

/*
 * A replacement that was killed before its rename leaves its temporary file beside the path;
 * once a later replacement of the same path has succeeded, those files are of no use. Only
 * this path's regular files go; a failure here does not matter to the replacement. Works on
 * the descriptor of the folder, so that nothing is allocated but what the C library needs to
 * read the folder (the replacement is done by now).
 */
void removeLeftovers(const std::string& folder, const std::string& target) noexcept {
    size_t slash = target.rfind('/');
    const char* base = target.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    size_t baseLength = std::strlen(base);
    DIR* directory = opendir(folder.c_str());
    if (!directory) return;
    int folderDescriptor = dirfd(directory);
    while (struct dirent* entry = readdir(directory)) {
        if (!isLeftoverOf(entry->d_name, base, baseLength)) continue;
        struct stat info;
        if (fstatat(folderDescriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        unlinkat(folderDescriptor, entry->d_name, 0);
    }
    closedir(directory);
}

} // namespace

/*
 * The temporary name starts with the file's own so that a leftover after a crash is easy to
 * recognise (and the next successful replacement removes it). Each step's errno is taken at
 * once, before the clean-up calls can change it. Everything the steps allocate is made before
 * the new file exists, and nothing is allocated once the rename has happened: memory that
 * runs out leaves no file beside the path, and never fails a replacement that is already done.
 */
bool ovReplaceFileWithBuffer(const char* path, OvBuffer* buffer, uint32_t mode,
                             OvFileReplaceResult* result) {
    if (result) *result = OvFileReplaceResult{OV_FILE_REPLACE_DONE, 0, ""};
    std::string target = path;
    if (char* resolved = realpath(path, nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    std::string temporary = target + ".saving-XXXXXX";
    std::string folder = folderOf(target);
    OldFile old = oldFileAt(target);
    int32_t step = OV_FILE_REPLACE_DONE;
    int error = 0;
    // Closed below rather than by the release, whose close result nobody would see.
    OvFile* file = ovNewFile(-1);
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        int createError = errno;
        ovRelease(file);
        bool refused = createError == EACCES || createError == EPERM;
        bool opened = false;
        if (refused && old.exists && writeInPlace(target, buffer, &step, &error, &opened)) {
            removeLeftovers(folder, target);
            return true;
        }
        if (opened) return failReplace(result, step, error);
        return failReplace(result, OV_FILE_REPLACE_CREATE, createError);
    }
    auto failed = [&](int32_t failedStep) {
        step = failedStep;
        error = errno;
    };
    if (!takeOverOldFile(descriptor, old, mode)) {
        failed(OV_FILE_REPLACE_MODE);
    } else {
        try {
            writeAndSync(file, buffer, descriptor, &step, &error);
        } catch (const std::bad_alloc&) {
            ovRelease(file);
            close(descriptor);
            unlink(temporary.c_str());
            throw;
        }
    }
    ovRelease(file);
    if (close(descriptor) != 0 && step == OV_FILE_REPLACE_DONE) failed(OV_FILE_REPLACE_CLOSE);
    if (step == OV_FILE_REPLACE_DONE && rename(temporary.c_str(), target.c_str()) != 0)
        failed(OV_FILE_REPLACE_RENAME);
    if (step != OV_FILE_REPLACE_DONE) {
        unlink(temporary.c_str());
        return failReplace(result, step, error);
    }
    syncFolder(folder);
    removeLeftovers(folder, target);
    return true;
}

OvString* ovGetWorkingDirectory() {
    auto* bytes = static_cast<char*>(ovMallocOrFail(1025));
    if (!getcwd(bytes, 1025)) bytes[0] = 0;
    return ovNewStringWithMutableUTF8Buffer(bytes, static_cast<int64_t>(std::strlen(bytes)),
                                            std::free);
}

bool ovIsDirectory(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool ovIsHiddenName(const char* name) {
    return name[0] == '.';
}
