// Text-mode streams: what fopen gives C++ code on this platform (see the
// stand-in <stdio.h>).  A mode without "b" that writes ("w", "a", or "+")
// gives a stream that writes "\r\n" for "\n" and whose position (ftell)
// counts the bytes in the file, "\r" included, as on Windows.  Reading is not
// translated.  Any other mode is the C library's own fopen.
#include "Kernel32Internal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <new>

namespace {

struct TextFile {
  int fd;
};

bool write_all(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= (size_t)n;
  }
  return true;
}

ssize_t text_write(void *cookie, const char *data, size_t size) {
  int fd = static_cast<TextFile *>(cookie)->fd;
  char out[1024];
  size_t used = 0;
  for (size_t i = 0; i < size; ++i) {
    if (used + 2 > sizeof out) {
      if (!write_all(fd, out, used)) return 0;
      used = 0;
    }
    if (data[i] == '\n') out[used++] = '\r';
    out[used++] = data[i];
  }
  if (used > 0 && !write_all(fd, out, used)) return 0;
  return (ssize_t)size;
}

ssize_t text_read(void *cookie, char *data, size_t size) {
  for (;;) {
    ssize_t n = read(static_cast<TextFile *>(cookie)->fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

int text_seek(void *cookie, off64_t *offset, int whence) {
  off_t result = lseek(static_cast<TextFile *>(cookie)->fd, (off_t)*offset, whence);
  if (result < 0) return -1;
  *offset = result;
  return 0;
}

int text_close(void *cookie) {
  TextFile *file = static_cast<TextFile *>(cookie);
  int rc = close(file->fd);
  delete file;
  return rc;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) FILE *lurplat_fopen(const char *path, const char *mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  // The mode without "t" (the Windows text flag), which the C library does not know.
  char plain[16];
  size_t n = 0;
  for (const char *m = mode; *m && n + 1 < sizeof plain; ++m) {
    if (*m != 't') plain[n++] = *m;
  }
  plain[n] = '\0';
  bool binary = strchr(plain, 'b') != nullptr;
  bool update = strchr(plain, '+') != nullptr;
  if (binary || (plain[0] == 'r' && !update)) return fopen(path, plain);

  int flags;
  switch (plain[0]) {
    case 'r': flags = O_RDWR; break;
    case 'w': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
  }
  if (strchr(plain, 'x')) flags |= O_EXCL;
  int fd = open(path, flags | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  TextFile *file = new (std::nothrow) TextFile{fd};
  if (!file) {
    close(fd);
    errno = ENOMEM;
    return nullptr;
  }
  cookie_io_functions_t functions = {text_read, text_write, text_seek, text_close};
  FILE *stream = fopencookie(file, update ? "r+" : "w", functions);
  if (!stream) {
    text_close(file);
    return nullptr;
  }
  // Unbuffered, so that every write reaches the file at once, translated, and
  // ftell answers the file's own position.
  setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}
