#pragma once

// Runs a Windows program and collects what it writes (the Windows tests' counterpart of
// child_process.h).

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace velotrap::testing {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// One word of a command line, quoted as CommandLineToArgvW reads it back.
inline std::wstring QuoteArgument(const std::wstring& word) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Runs `arguments[0]` with the other words as its arguments; its output and error output go to
// files in `scratch` and come back as text (both in `out`, in order, when `mergeErrors`).
inline ProgramRun RunWindowsProgram(const std::vector<std::wstring>& arguments,
                                    const std::filesystem::path& scratch,
                                    bool mergeErrors = false) {
    std::wstring commandLine;
    for (const auto& word : arguments) {
        commandLine += (commandLine.empty() ? L"" : L" ") + QuoteArgument(word);
    }
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto create = [&inherited](const std::filesystem::path& file) {
        return ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const auto outFile = scratch / "stdout.txt";
    const auto errFile = scratch / "stderr.txt";
    HANDLE out = create(outFile);
    HANDLE err = mergeErrors ? INVALID_HANDLE_VALUE : create(errFile);
    HANDLE in = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = mergeErrors ? out : err;
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process);
    ::CloseHandle(in);
    ::CloseHandle(out);
    if (!mergeErrors) {
        ::CloseHandle(err);
    }
    if (!started) {
        throw std::runtime_error("the program did not start");
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    };
    return {static_cast<int>(status), read(outFile), mergeErrors ? "" : read(errFile)};
}

}  // namespace velotrap::testing
