#pragma once

#include <string>

class VTQPDFAnnotation;

// The looks that readers give annotations which name their icon instead of drawing it.

// The content of the note icon of that /Name (exact, case-sensitive; another name is the note
// sheet) in a 20 by 20 box at the origin. `fill` replaces the icon's yellow fill operator when
// it is not empty ("0 0 1 rg").
std::string VTQNoteIcon(const std::string& name, const std::string& fill = {});

// Whether a stamp, file attachment or note has no normal appearance of its own (/AP /N neither
// a stream nor a dictionary of states). Replies among notes do not count: they are shown by the
// note they answer.
bool VTQIconNeedsAppearance(const VTQPDFAnnotation& annotation);

// The normal appearance VTQIconNeedsAppearance asks for, as other readers draw it:
// - a stamp: the standard stamp of its /Name ("Draft" without one) as the stamps made here are
//   drawn, or a framed word in Helvetica (the name's words in capitals for the other standard
//   names of PDF, any other name as it is written), fitted to /Rect without distortion;
// - a file attachment: the Graph, PushPin, Paperclip or Tag icon (PushPin for another name);
// - a note: the note icon of its /Name;
// icons in /C's colour when it has one, else in the note yellow, at their own size (about 20
// points) in the upper left corner of /Rect, smaller only to fit a smaller one. 1 when one was
// written.
int VTQMakeIconAppearance(VTQPDFAnnotation& annotation);
