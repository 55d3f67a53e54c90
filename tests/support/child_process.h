#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velotrap::testing {

// What a child process wrote and how it ended: its exit status, or -1 when a signal ended it.
struct ChildRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Forks a child that runs `inChild` with standard input from /dev/null and standard output and
// error going back to this process (both into `out`, in order, when `mergeErrors`). `inChild`
// ends the child itself, by exec or _exit; returning ends it with status 127.
inline ChildRun RunChild(const std::function<void()>& inChild, bool mergeErrors = false) {
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        const int input = ::open("/dev/null", O_RDONLY);
        if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(out[1], 1) < 0 ||
            ::dup2(mergeErrors ? out[1] : err[1], 2) < 0) {
            ::_exit(127);
        }
        // Nothing may unwind out of the child into the test that forked it.
        try {
            inChild();
        } catch (...) {
        }
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ChildRun run;
    pollfd pipes[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    for (int open = 2; open > 0;) {
        if (::poll(pipes, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].fd < 0 || pipes[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(pipes[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(pipes[i].fd);
                pipes[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct ProgramOptions {
    // Runs in the child just before the program starts (to set a limit for it, or its folder).
    std::function<void()> beforeExec = {};
    bool mergeErrors = false;
};

// Runs a program (looked for on the PATH when `arguments[0]` has no slash) and collects what it
// writes.
inline ChildRun RunProgram(const std::vector<std::string>& arguments,
                           const ProgramOptions& options = {}) {
    return RunChild(
        [&] {
            if (options.beforeExec) {
                options.beforeExec();
            }
            std::vector<char*> argv;
            for (const auto& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
        },
        options.mergeErrors);
}

// Runs `action` in a forked child, so that what it changes about its process (a file size
// limit, the user it runs as) ends with it. Returns the action's result, or
// "error: <message>" when it threw.
inline std::string RunInChild(const std::function<std::string()>& action) {
    const ChildRun run = RunChild([&] {
        std::string result;
        try {
            result = action();
        } catch (const std::exception& error) {
            result = std::string("error: ") + error.what();
        }
        const bool written =
            ::write(1, result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(written ? 0 : 1);
    });
    if (run.status != 0) {
        throw std::runtime_error("the child process failed");
    }
    return run.out;
}

// Makes the disk look full to this process once a file reaches `bytes`: a write past the
// limit fails with EFBIG (the signal that would otherwise end the process is ignored).
inline void LimitFileSize(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("setrlimit failed");
    }
}

}  // namespace velotrap::testing
