// Files: lazily read file buffers, writing a buffer to a descriptor or over a path, and the
// few file system queries of the library.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "foundation/buffer.h"
#include "foundation/runtime.h"
#include "foundation/buffer_internal.h"
#include "foundation/buffer_iterator.h"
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

// Writes the whole batch, going on after a short write from where the kernel stopped.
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

// The directory part of a path ("." when it has none).
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The rename is only durable once the folder's entry is on disk too; a folder that cannot
// be synced (some file systems refuse) does not make the replacement fail.
void syncFolder(const std::string& folder) noexcept {
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

} // namespace

/*
 * The temporary name starts with the file's own so that a leftover after a crash is easy to
 * recognise. Each step's errno is taken at once, before the clean-up calls can change it.
 * Everything the steps allocate is made before the new file exists, and nothing is allocated
 * once the rename has happened: memory that runs out leaves no file beside the path, and
 * never fails a replacement that is already done.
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
    // Closed below rather than by the release, whose close result nobody would see.
    OvFile* file = ovNewFile(-1);
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        int error = errno;
        ovRelease(file);
        return failReplace(result, OV_FILE_REPLACE_CREATE, error);
    }
    int32_t step = OV_FILE_REPLACE_DONE;
    int error = 0;
    auto failed = [&](int32_t failedStep) {
        step = failedStep;
        error = errno;
    };
    if (fchmod(descriptor, static_cast<mode_t>(mode)) != 0) {
        failed(OV_FILE_REPLACE_MODE);
    } else {
        file->descriptor = descriptor;
        errno = 0;
        try {
            // Filling the buffer's parts may run out of memory.
            if (!ovWriteBufferToFile(buffer, file))
                failed(OV_FILE_REPLACE_WRITE);
            else if (fsync(descriptor) != 0)
                failed(OV_FILE_REPLACE_SYNC);
        } catch (const std::bad_alloc&) {
            file->descriptor = -1;
            ovRelease(file);
            close(descriptor);
            unlink(temporary.c_str());
            throw;
        }
        file->descriptor = -1;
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
