// Names for screen readers and tips on hover, set where each control is built.
#pragma once

class QGroupBox;
class QWidget;

namespace vantorello {

// What a screen reader announces for the control in place of its caption or, inside a frame,
// the frame's title, or its shown text; what a label or combo box shows is read as its value.
void describe(QWidget& control, const char* name);

// For a control whose caption does not say what it is: the same words also on hover.
void explain(QWidget& control, const char* text);

// For a control that its own caption names, as the screen shows it and speech input calls
// it: what it does, as its description and on hover.
void addExplanation(QWidget& control, const char* explanation);

// A frame's name is its title; after each change of the title.
void nameAfterTitle(QGroupBox& frame);

} // namespace vantorello
