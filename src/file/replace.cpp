// Replacing files safely: a synced temporary beside the file, renamed over it.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file/file.h"
#include "file/internal.h"

using namespace file_internal;

namespace {

constexpr char readOnlyReason[] = "read-only";
constexpr char notRegularReason[] = "not a regular file";
// Temporaries are named FILE.~PID~XXXXXX, so the program can tell which process made one.
constexpr char temporaryMark = '~';

std::string TemporaryPrefix(const std::string& path) { return path + "." + temporaryMark; }

// The process that made a temporary of the file, from its name; none for other names.
std::optional<pid_t> TemporaryOwner(const std::string& fileName, const std::string& prefix) {
  if (fileName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::size_t digitsEnd = fileName.find(temporaryMark, prefix.size());
  if (digitsEnd == std::string::npos || digitsEnd == prefix.size() ||
      fileName.size() - digitsEnd - 1 != 6)
    return std::nullopt;
  long owner = 0;
  for (std::size_t i = prefix.size(); i < digitsEnd; ++i) {
    if (fileName[i] < '0' || fileName[i] > '9' || owner > 99999999) return std::nullopt;
    owner = owner * 10 + (fileName[i] - '0');
  }
  return static_cast<pid_t>(owner);
}

// Temporaries written and not yet renamed or removed. An exit on the way (a fatal stop, a
// signal that ends the program) skips their owners' destructors, so they go at exit. Never
// destroyed, so it outlives every other static.
std::vector<std::string>& LiveTemporaries() {
  static auto* live = new std::vector<std::string>;
  return *live;
}

void RemoveLiveTemporaries() {
  for (const std::string& temporary : LiveTemporaries()) unlink(temporary.c_str());
  LiveTemporaries().clear();
}

void TrackTemporary(const std::string& temporary) {
  static const bool removedAtExit = std::atexit(RemoveLiveTemporaries) == 0;
  (void)removedAtExit;
  LiveTemporaries().push_back(temporary);
}

// The temporary is gone (renamed or removed): unlinking it at exit could hit another file.
void ForgetTemporary(std::string& temporary) {
  std::erase(LiveTemporaries(), temporary);
  temporary.clear();
}

bool ProcessIsRunning(pid_t process) {
  if (process <= 0) return false;
  return kill(process, 0) == 0 || errno == EPERM;
}

// The mode a new file gets, or the old file's mode when it is replaced.
mode_t NewFileMode(const struct stat* old) {
  if (old != nullptr) return old->st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Symbolic links followed at most this many times, as the system does before ELOOP.
constexpr int linkHopLimit = 40;

// The file that `path` names once symbolic links are followed, a relative link's target taken
// from the link's directory; a link that points nowhere gives its target, which a write then
// creates. None, with the reason, for a link that cannot be read or links without end.
std::optional<std::string> FileBehindLinks(std::string path, std::string& reason) {
  for (int hop = 0; hop < linkHopLimit; ++hop) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                       '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      reason = std::strerror(length < 0 ? errno : ENAMETOOLONG);
      return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    if (target.empty()) {
      reason = std::strerror(ENOENT);
      return std::nullopt;
    }
    const std::size_t slash = path.rfind('/');
    if (target.front() != '/' && slash != std::string::npos)
      target.insert(0, path, 0, slash + 1);
    path = std::move(target);
  }
  reason = std::strerror(ELOOP);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> StaleTemporaries(const std::string& path) {
  std::string directory, name;
  SplitPath(path, directory, name);
  const std::string prefix = name + "." + temporaryMark;
  std::vector<std::string> stale;
  DIR* listing = opendir(DirectoryToOpen(directory).c_str());
  if (listing == nullptr) return stale;
  while (const dirent* entry = readdir(listing)) {
    const std::optional<pid_t> owner = TemporaryOwner(entry->d_name, prefix);
    if (!owner) continue;
    // A temporary of this very process is left from a failed attempt; another running
    // process may still be writing its own.
    if (*owner != getpid() && ProcessIsRunning(*owner)) continue;
    stale.push_back(directory + entry->d_name);
  }
  closedir(listing);
  return stale;
}

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {}

FileReplacement::~FileReplacement() {
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  ForgetTemporary(temporary_);
}

bool FileReplacement::Write(std::string_view bytes) {
  // A link stays a link: its target is what gets replaced, by a temporary beside it.
  std::optional<std::string> target = FileBehindLinks(path_, reason_);
  if (!target) return false;
  target_ = std::move(*target);
  for (const std::string& stale : StaleTemporaries(target_)) unlink(stale.c_str());
  struct stat old {};
  const bool exists = lstat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    reason_ = notRegularReason;
    return false;
  }
  // The file's own permissions decide (its write bits, so also for a user who could override
  // them); a read-only file system is the system's reason, given when the temporary fails.
  if (exists && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                 (access(target_.c_str(), W_OK) != 0 && errno == EACCES))) {
    reason_ = readOnlyReason;
    return false;
  }
  std::string temporary = TemporaryPrefix(target_) + std::to_string(getpid()) + temporaryMark +
                          "XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    reason_ = std::strerror(errno);
    return false;
  }
  temporary_ = temporary;
  TrackTemporary(temporary_);
  int error = 0;
  if (fchmod(descriptor, NewFileMode(exists ? &old : nullptr)) != 0 ||
      !WriteAll(descriptor, bytes) || fsync(descriptor) != 0)
    error = errno;
  if (close(descriptor) != 0 && error == 0) error = errno;
  if (error != 0) {
    reason_ = std::strerror(error);
    unlink(temporary_.c_str());
    ForgetTemporary(temporary_);
    return false;
  }
  return true;
}

bool FileReplacement::Commit() {
  if (temporary_.empty()) {
    if (reason_.empty()) reason_ = "nothing was written";
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    reason_ = std::strerror(errno);
    unlink(temporary_.c_str());
    ForgetTemporary(temporary_);
    return false;
  }
  ForgetTemporary(temporary_);
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason) {
  FileReplacement replacement(path);
  const bool done = replacement.Write(bytes) && replacement.Commit();
  if (!done) reason = replacement.Reason();
  return done;
}

bool CopyToNewFile(const std::string& from, const std::string& to) {
  const int input = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) return false;
  // O_EXCL: a file already there, put there by the user or another program meanwhile, stays.
  const int output = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (output < 0) {
    close(input);
    return false;
  }
  bool copied = true;
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(input, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) copied = false;
    if (got <= 0) break;
    if (!WriteAll(output, std::string_view(buffer, static_cast<std::size_t>(got)))) {
      copied = false;
      break;
    }
  }
  close(input);
  if (close(output) != 0) copied = false;
  if (!copied) unlink(to.c_str());
  return copied;
}
