#include "receiverprocess.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vantorello::testsupport {

namespace {

Window findtitled(Display* dpy, Window under, const std::string& title) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(dpy, under, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(dpy, children[i], &name) && name) {
            if (title == name && XGetWindowAttributes(dpy, children[i], &a) &&
                a.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findtitled(dpy, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

ReceiverProcess::ReceiverProcess(const std::string& folder, Kind kind) : out_(folder + "/typed") {
    static int made = 0;
    const std::string title = "receiver-" + std::to_string(getpid()) + "-" + std::to_string(++made);
    const std::string script = "stty -icanon -echo min 1; exec cat > '" + out_ + "'";
    pid_ = fork();
    if (pid_ == 0) {
        setenv("LC_ALL", "C.UTF-8", 1);
        // Their complaints (a missing bitmap font) say nothing about the test.
        freopen("/dev/null", "w", stderr);
        if (kind == xterm)
            execlp("xterm", "xterm", "-u8", "-T", title.c_str(), "-geometry", "80x10+100+100", "-e",
                   "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        else
            execl(VANTORELLO_QTFIELD, VANTORELLO_QTFIELD, title.c_str(), out_.c_str(),
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        return;
    for (int i = 0; i < 500 && window_ == 0; ++i) {
        window_ = findtitled(dpy_, DefaultRootWindow(dpy_), title);
        if (!window_)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // It makes its file once it is ready (the xterm's shell after its stty).
    for (int i = 0; i < 250 && !std::ifstream(out_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    focus();
}

ReceiverProcess::~ReceiverProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGCONT);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (dpy_)
        XCloseDisplay(dpy_);
}

void ReceiverProcess::focus() {
    if (!window_)
        return;
    XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
    XSync(dpy_, False);
}

void ReceiverProcess::stop() {
    kill(pid_, SIGSTOP);
}

void ReceiverProcess::resume() {
    kill(pid_, SIGCONT);
}

std::string ReceiverProcess::typed() const {
    std::ifstream in(out_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ReceiverProcess::typed(std::size_t bytes, std::chrono::milliseconds within) const {
    const auto end = std::chrono::steady_clock::now() + within;
    std::string got;
    while ((got = typed()).size() < bytes && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return got;
}

} // namespace vantorello::testsupport
