// Labels that fit their controls: the room a control leaves its label, the
// measure of a label in the control's font, and shrinking a label's font
// until it fits. The controls keep their places; only the text gives way.
#pragma once

#include <initializer_list>
#include <string>

class Fl_Widget;

namespace velva::ui {

// The width the control draws its label in (after its frame, check mark and
// margins); 0 when the label is drawn outside the control.
int LabelRoom(const Fl_Widget& widget);

// True when the label, in the control's font, fits its room: one line within
// the width, or a wrapping label's lines within width and height. Needs the
// display (fonts are measured by the X server's font system).
bool LabelFits(const Fl_Widget& widget);

// Makes the label's font one pixel smaller until it fits or is `minSize`.
void FitLabel(Fl_Widget& widget, int minSize = 9);

// Fits labels that stand side by side (a column of captions) to one size:
// the smallest any of them needs.
void FitLabelsTogether(std::initializer_list<Fl_Widget*> widgets, int minSize = 9);

// `text` made safe as a label: "@" (symbols) doubled, and for buttons "&"
// (shortcut marks) doubled too.
std::string LabelText(const std::string& text, bool button = false);

}  // namespace velva::ui
