// The thin layer over the C runtime's file descriptors that a safe replace needs and
// std::fstream does not expose; nativefiles_posix.cpp or nativefiles_win32.cpp is built.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vantorello::nativefiles {

// The path of a name as the file routines take it: UTF-8 on Windows, where a plain string
// would be read in the ANSI code page; elsewhere the file system's own bytes, which need not
// be UTF-8 at all.
std::filesystem::path pathofname(const std::string& name);

// Descriptors are not inherited by child processes. -1 and errno on failure.
int openforwriting(const std::filesystem::path& p); // an existing file
int createnew(const std::filesystem::path& p);      // fails with EEXIST when it is there
// Some of the bytes, at least one unless it fails: the count, or -1 and errno.
long writesome(int fd, const char* data, std::size_t size);
bool flushtodisk(int fd);
bool closefile(int fd);

// Whether the file system's own marks forbid writing before anyone opens the file: the
// read-only attribute on Windows, which a plain open under wine as root would let pass.
bool markedreadonly(const std::filesystem::file_status& status);

// The new file takes the owner and the mode of the one it replaces, as far as allowed.
void takeownerandmode(int fd, const std::filesystem::path& replaced);

// Makes a rename in the folder durable where the system allows it.
void flushfolder(const std::filesystem::path& folder);

} // namespace vantorello::nativefiles
