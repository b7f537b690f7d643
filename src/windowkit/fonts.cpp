#include "fonts.h"

#include <QStringList>

namespace vantorello {

QFont msSansSerif(double pointSize, bool bold) {
    QFont font;
    // Liberation Sans first: it is installed with the program, and of the free faces it comes
    // closest to the narrow dialog face the controls were sized for (Arial's widths and line
    // height). The rest stand in where it is missing; what still does not fit steps down.
    font.setFamilies({"Liberation Sans", "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Arimo",
                      "Nimbus Sans", "Helvetica", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace vantorello
