// PrivateXServer: an Xvfb server of its own for one test.
//
// Xvfb picks a free display itself and reports it through a pipe (-displayfd),
// so tests running in parallel never share one. The server dies with the test
// process (PR_SET_PDEATHSIG) and writes to /dev/null, so a test that crashes
// leaves no server behind holding ctest's output pipe open.
//
//   PrivateXServer x(640, 480);
//   if (!x.Problem.empty()) GTEST_SKIP() << x.Problem;
//   ... DISPLAY and SDL_VIDEODRIVER now name the server; x.Name is ":N".
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace cwtest {

class PrivateXServer {
public:
    PrivateXServer(int Width, int Height) {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            Problem = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            Problem = "no pipe for Xvfb";
            return;
        }
        const std::string screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
        const std::string fd = std::to_string(fds[1]);
        const pid_t parent = getpid();
        Pid = fork();
        if (Pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(0);   // the test died before prctl took effect
            close(fds[0]);
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, 0);
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            // -noreset: an X server resets when its last client leaves, and a
            // client connecting during that reset is refused; tests that probe
            // the display and then connect again would race it.
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-br",
                  "-noreset", "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char buf[16];
        while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            Problem = "Xvfb did not start";
            return;
        }
        Number = std::stoi(number);
        Name = ":" + std::to_string(Number);
        setenv("DISPLAY", Name.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~PrivateXServer() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    std::string Problem;   // empty when the server runs
    std::string Name;      // ":N"
    int Number = 0;        // the display number
    pid_t Pid = -1;
};

} // namespace cwtest
