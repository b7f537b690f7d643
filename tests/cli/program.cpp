/*
 * Runs the program under test as a child process on X11 and turns its standard output into whole
 * lines, each stamped with its arrival time. The output moves on when pump is called: it drains
 * both pipes, appends finished lines to lines_ and keeps an unfinished one in partial_. waitline
 * alternates between searching those lines and pumping, and waitexit pumps once more after the end
 * so that the last output is kept.
 */
#include "program.h"

#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>

namespace vantorello::clitest {

double msbetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string programpath() {
    return VANTORELLO_PROGRAM;
}

Program::Program(const QStringList& arguments, bool nodisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (nodisplay)
        env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process_.setProcessEnvironment(env);
    process_.start(QString::fromStdString(programpath()), arguments);
    process_.waitForStarted(5000);
}

Program::~Program() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

// The body runs at least once, so ms of 0 still collects what is already there without waiting.
// Lines finished by the same read share one arrival time.
void Program::pump(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
        if (process_.state() != QProcess::NotRunning)
            process_.waitForReadyRead(ms > 0 ? 5 : 0);
        errors_ += process_.readAllStandardError().toStdString();
        const QByteArray out = process_.readAllStandardOutput();
        const auto now = Clock::now();
        for (char c : out) {
            if (c == '\n') {
                lines_.push_back({partial_, now});
                partial_.clear();
            } else {
                partial_ += c;
            }
        }
        // After the end waitForReadyRead no longer paces the loop, so this sleep keeps it from
        // spinning.
        if (process_.state() == QProcess::NotRunning && ms > 0)
            QThread::msleep(5);
    } while (Clock::now() < end);
}

int Program::waitline(const std::function<bool(const std::string&)>& test, int ms,
                      std::size_t from) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (test(lines_[i].text))
                return static_cast<int>(i);
        // Lines already tested are skipped in the next pass. The search comes before the time
        // check, so ms of 0 tests the lines held so far and pumps nothing.
        from = lines_.size();
        if (Clock::now() >= end)
            return -1;
        pump(2);
    }
}

int Program::waitexit(int ms) {
    if (!process_.waitForFinished(ms))
        return -1;
    pump();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

bool splitverbose(const std::string& line, double& seconds, std::string& text) {
    int used = 0;
    // sscanf does not count %n, so used staying 0 shows that the " s" after the number was
    // missing. For "  1.000 s  Automation started" used is 11, where the text begins. seconds may
    // be overwritten even when the result is false.
    if (std::sscanf(line.c_str(), "%lf s  %n", &seconds, &used) != 1 || used == 0)
        return false;
    text = line.substr(static_cast<std::size_t>(used));
    return true;
}

} // namespace vantorello::clitest
