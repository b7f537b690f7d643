// Texts fit their controls in whatever face the machine gives the window. A control whose
// text would be cut steps its font down a quarter point at a time, to a floor; one that cannot
// fit even then grows to the right or downwards into free space, never onto a neighbour.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vantorello {

// Texts the control must show whole besides the one it holds now: its other captions, its
// widest values, its longest messages.
void mustShow(QWidget& control, const QStringList& texts);

// Fits every control under top, containers before what they contain.
void fitTexts(QWidget& top);

} // namespace vantorello
