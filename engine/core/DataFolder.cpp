/*
 * Claims a directory for one running process: it creates the directory, narrows the permissions of
 * what is inside, then takes a non-blocking lock on a file there. The open descriptor is the lock,
 * so it is kept in lockFd until the destructor closes it. Ok can come with a non-empty message,
 * which means the folder is used without a lock.
 */
#include "engine/core/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr fs::perms FOLDER_PERMS = fs::perms::owner_all;
constexpr fs::perms FILE_PERMS = fs::perms::owner_read | fs::perms::owner_write;

// Symbolic links are left alone: what they point at is not the game's to change.
void Tighten(const fs::path& folder) {
    std::error_code ec;
    fs::permissions(folder, FOLDER_PERMS, fs::perm_options::replace, ec);
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_directory(status)) {
            // A directory gets its owner access back here before the next increment opens it.
            fs::permissions(it->path(), FOLDER_PERMS, fs::perm_options::replace | fs::perm_options::nofollow, ec);
        } else if (fs::is_regular_file(status)) {
            fs::permissions(it->path(), FILE_PERMS, fs::perm_options::replace | fs::perm_options::nofollow, ec);
        }
        // One entry that cannot be changed must not end the walk, as the loop condition stops on
        // any error left in ec.
        ec.clear();
    }
}

}  // namespace

DataFolder::~DataFolder() {
    if (lockFd >= 0) ::close(lockFd);
}

DataFolder::Claim DataFolder::Acquire(const std::string& path, std::string& message) {
    ::umask(077);
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        message = "cannot create the data folder " + path + " (" + ec.message() + ")";
        return Claim::Failed;
    }
    Tighten(path);

    const std::string lockPath = (fs::path(path) / LOCK_FILE).string();
    // O_NOFOLLOW refuses a symbolic link in place of the lock file, O_NONBLOCK keeps the open from
    // hanging on a FIFO, and O_CLOEXEC keeps started programs from inheriting the descriptor and
    // holding the lock.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    // flock works on a descriptor opened for reading, so a read-only lock file still locks.
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        message = "the data folder " + path + " is used unlocked: " + lockPath + " cannot be made (" +
                  std::strerror(errno) + ")";
        return Claim::Ok;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            message = "the data folder " + path + " is in use by another running game (" + lockPath +
                      " is locked); only one game at a time may use a data folder";
            return Claim::Busy;
        }
        message = "the data folder " + path + " is used unlocked: " + lockPath + " cannot be locked (" +
                  std::strerror(error) + ")";
        return Claim::Ok;
    }
    lockFd = fd;
    message.clear();
    return Claim::Ok;
}

}  // namespace engine
