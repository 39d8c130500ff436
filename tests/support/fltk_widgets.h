// Looking into a window's widgets from a test: buttons by label, every label,
// and the labels that do not fit their controls.
#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>

#include <string>
#include <vector>

#include "platform/ui/fltk/label_fit.h"

namespace velva::testing {

// The first push, check or option button labelled `label` inside `group`.
inline Fl_Button* ButtonLabelled(Fl_Group& group, const std::string& label) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    auto* button = dynamic_cast<Fl_Button*>(child);
    if (button && button->label() && label == button->label()) return button;
    if (Fl_Group* inner = child->as_group())
      if (Fl_Button* found = ButtonLabelled(*inner, label)) return found;
  }
  return nullptr;
}

// Every non-empty label of `widget` and the widgets inside it.
inline void CollectLabels(Fl_Widget& widget, std::vector<std::string>& out) {
  if (widget.label() && *widget.label()) out.push_back(widget.label());
  if (Fl_Group* group = widget.as_group())
    for (int i = 0; i < group->children(); ++i) CollectLabels(*group->child(i), out);
}

// The labels, of `widget` and the widgets inside it, that do not fit their
// controls in the controls' fonts.
inline void CollectUnfitting(Fl_Widget& widget, std::vector<std::string>& out) {
  if (!velva::ui::LabelFits(widget)) out.push_back(widget.label());
  if (Fl_Group* group = widget.as_group())
    for (int i = 0; i < group->children(); ++i) CollectUnfitting(*group->child(i), out);
}

}  // namespace velva::testing
