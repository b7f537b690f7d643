#include "fonts.h"

#include <QStringList>

namespace vantorello {

QFont mssansserif(double pointsize, bool bold) {
    QFont font;
    // Narrow faces first: the captions were measured against MS Sans Serif.
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                      "Nimbus Sans", "Helvetica", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointsize);
    font.setBold(bold);
    return font;
}

} // namespace vantorello
