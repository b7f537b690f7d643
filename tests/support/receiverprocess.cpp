#include "receiverprocess.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vantorello::testSupport {

namespace {

Window findTitled(Display* dpy, Window under, const std::string& title) {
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
            found = findTitled(dpy, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

ReceiverProcess::ReceiverProcess(const std::string& folder, Kind kind) : m_out(folder + "/typed") {
    static int made = 0;
    const std::string title = "receiver-" + std::to_string(getpid()) + "-" + std::to_string(++made);
    const std::string script = "stty -icanon -echo min 1; exec cat > '" + m_out + "'";
    m_pid = fork();
    if (m_pid == 0) {
        setenv("LC_ALL", "C.UTF-8", 1);
        // Their complaints (a missing bitmap font) say nothing about the test.
        freopen("/dev/null", "w", stderr);
        if (kind == Xterm)
            execlp("xterm", "xterm", "-u8", "-T", title.c_str(), "-geometry", "80x10+100+100", "-e",
                   "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        else
            execl(VANTORELLO_QTFIELD, VANTORELLO_QTFIELD, title.c_str(), m_out.c_str(),
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    m_dpy = XOpenDisplay(nullptr);
    if (!m_dpy)
        return;
    for (int i = 0; i < 500 && m_window == 0; ++i) {
        m_window = findTitled(m_dpy, DefaultRootWindow(m_dpy), title);
        if (!m_window)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // It makes its file once it is ready (the xterm's shell after its stty).
    for (int i = 0; i < 250 && !std::ifstream(m_out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    focus();
}

ReceiverProcess::~ReceiverProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGCONT);
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_dpy)
        XCloseDisplay(m_dpy);
}

void ReceiverProcess::focus() {
    if (!m_window)
        return;
    XSetInputFocus(m_dpy, m_window, RevertToParent, CurrentTime);
    XSync(m_dpy, False);
}

void ReceiverProcess::stop() {
    kill(m_pid, SIGSTOP);
}

void ReceiverProcess::resume() {
    kill(m_pid, SIGCONT);
}

std::string ReceiverProcess::typed() const {
    std::ifstream in(m_out, std::ios::binary);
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

} // namespace vantorello::testSupport
