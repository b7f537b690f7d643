// The main window's controls sized to their widest texts in the face the machine has.
#pragma once

class QWidget;

namespace vantorello {

// Tells each control the widest texts it will show and fits them all; once, after the start-up
// has filled the controls.
void fitmainwindow(QWidget& window);

} // namespace vantorello
