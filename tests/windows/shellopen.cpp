// Opens a file the way Windows' shell does on a double click, from the current user's file
// types alone (wine does not merge HKCU\Software\Classes into HKCR, so its own start finds
// nothing there):
//   windows_shellopen.exe FILE QUIT
// The extension's type, that type's open command with %1 replaced by FILE, started as its
// command line. Writes the command line to standard output (UTF-8), then waits until the
// program ends, or until the file QUIT appears and ends the program. Exits with 2 when the
// type or its command is missing, 3 when the command does not start.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "utf8text.h"

namespace {

using vantorello::testSupport::utf8;

// The default value of a key under HKCU\Software\Classes (an expandable one comes expanded).
bool classvalue(const std::wstring& key, std::wstring& value) {
    const std::wstring path = L"Software\\Classes\\" + key;
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, &type, nullptr,
                     &size) != ERROR_SUCCESS)
        return false;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, &type, text.data(),
                     &size) != ERROR_SUCCESS)
        return false;
    text.resize(wcslen(text.c_str()));
    value = text;
    return true;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 3) {
        std::fprintf(stderr, "usage: windows_shellopen.exe FILE QUIT\n");
        return 2;
    }
    const std::wstring file = argv[1];
    const std::wstring quit = argv[2];
    const std::size_t dot = file.rfind(L'.');
    std::wstring type, command;
    if (dot == std::wstring::npos || !classvalue(file.substr(dot), type) || type.empty() ||
        !classvalue(type + L"\\shell\\open\\command", command)) {
        std::fprintf(stderr, "shellopen: no open command for this file's type\n");
        return 2;
    }
    for (std::size_t at = command.find(L"%1"); at != std::wstring::npos;
         at = command.find(L"%1", at + file.size()))
        command.replace(at, 2, file);
    std::printf("%s\n", utf8(command).c_str());
    std::fflush(stdout);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "shellopen: cannot start it (error %lu)\n", GetLastError());
        return 3;
    }
    CloseHandle(process.hThread);
    while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
        if (exists(quit)) {
            TerminateProcess(process.hProcess, 0);
            WaitForSingleObject(process.hProcess, 5000);
            break;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
