#include "fitwindow.h"

#include <string>

#include <QWidget>

#include "core/actiontable.h"
#include "core/numbers.h"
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
    // The run's messages at their longest: the longest kind name, the longest wait.
    QString longestkind;
    for (const auto name : kindnames)
        if (static_cast<QString::size_type>(name.size()) > longestkind.size())
            longestkind =
                QString::fromLatin1(name.data(), static_cast<QString::size_type>(name.size()));
    holds(window, "statuslabel",
          {QStringLiteral("Doing action : ") + qtext(signedtext(9)) + QStringLiteral(" : ") +
               longestkind,
           QStringLiteral("Waiting for ") + qtext(signedtext(32767)) + QStringLiteral(" seconds"),
           QStringLiteral("Automation started"), QStringLiteral("Automation stopped"),
           QString::fromLatin1(capturehint), QString::fromLatin1(capturebusy)});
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
