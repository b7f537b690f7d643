// The thin layer over the C runtime's file descriptors that a safe replace, a careful load
// and output that must not stall need, and std::fstream does not expose;
// nativefiles_posix.cpp or nativefiles_win32.cpp is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantorello::nativeFiles {

// The path of a name as the file routines take it: UTF-8 on Windows, where a plain string
// would be read in the ANSI code page; elsewhere the file system's own bytes, which need not
// be UTF-8 at all.
std::filesystem::path pathOfName(const std::string& name);

// What a name or an open file is, as far as loading it cares.
enum class FileType { Regular, Folder, Pipe, Socket, Device };
struct FileFacts {
    FileType type = FileType::Regular;
    std::int64_t size = 0; // in bytes; meaningful for a regular file
};
// False and errno when the system cannot tell.
bool describe(const std::filesystem::path& p, FileFacts& facts);
bool describe(int fd, FileFacts& facts);

// Descriptors are not inherited by child processes. -1 and errno on failure.
int openForWriting(const std::filesystem::path& p); // an existing file
int createNew(const std::filesystem::path& p);      // fails with EEXIST when it is there
// Never waits for a writer or a carrier, as a pipe or a serial line would have it do.
int openForReading(const std::filesystem::path& p);
// Some of the bytes, at least one unless it fails: the count, or -1 and errno.
long writeSome(int fd, const char* data, std::size_t size);
// All of the bytes, again after an interrupted write; false and errno when they could not
// all be written (ENOSPC when the system took none and gave no reason).
bool writeAll(int fd, std::string_view bytes);
// Some of the bytes, at least one unless it fails or the file ends (0): the count, or -1
// and errno.
long readsome(int fd, char* into, std::size_t size);
bool flushToDisk(int fd);
// The descriptor a C stream writes to.
int descriptorOf(std::FILE* stream);
bool closeFile(int fd);

// Whether the file system's own marks forbid writing before anyone opens the file: the
// read-only attribute on Windows, which a plain open under wine as root would let pass.
bool markedReadOnly(const std::filesystem::file_status& status);

// The new file takes the owner and the mode of the one it replaces, as far as allowed.
void takeOwnerAndMode(int fd, const std::filesystem::path& replaced);

// Makes a rename in the folder durable where the system allows it.
void flushFolder(const std::filesystem::path& folder);

} // namespace vantorello::nativeFiles
