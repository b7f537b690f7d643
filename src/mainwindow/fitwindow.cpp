#include "fitwindow.h"

#include <cstdint>
#include <limits>
#include <string>

#include <QWidget>

#include "core/actiontable.h"
#include "core/runengine.h"
#include "statustexts.h"
#include "windowkit/textfit.h"

namespace vantorello {

namespace {

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

void holds(QWidget& window, const char* name, const QStringList& texts) {
    if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(name)))
        mustshow(*control, texts);
}

} // namespace

void fitmainwindow(QWidget& window) {
    // The run's messages at their widest: each kind at the highest slot a run shows (the
    // last slot is never active), and the longest wait.
    QStringList status;
    for (const auto name : kindnames)
        status << qtext(doingtext(nbactions - 1, name));
    status << qtext(waitingtext(std::numeric_limits<std::int16_t>::max()))
           << QString::fromLatin1(startedtext) << QString::fromLatin1(stoppedtext)
           << QString::fromLatin1(capturehint) << QString::fromLatin1(capturebusy);
    holds(window, "statuslabel", status);
    holds(window, "startbutton",
          {QString::fromLatin1(startcaption), QString::fromLatin1(stopcaption)});
    // Four-digit positions, negative ones on a screen left of or above the first; digits are
    // all as wide as each other in these faces, eights are the widest where they are not.
    holds(window, "curpos", {QStringLiteral("(-1920 , -1080)"), QStringLiteral("(-8888 , -8888)")});
    for (const char* field : {"xpos", "ypos"})
        holds(window, field, {QStringLiteral("-1920"), QStringLiteral("-8888")});
    holds(window, "tijdveld", {QStringLiteral("32767")});
    holds(window, "actionnumber", {QStringLiteral("10")});
    holds(window, "getbutton", {QStringLiteral("Get")});
    holds(window, "Frame4", {writeframetitle, plainframetitle});
    fittexts(window);
}

} // namespace vantorello
