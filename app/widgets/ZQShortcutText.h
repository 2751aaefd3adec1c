#pragma once

#include <QKeySequence>
#include <QString>

// Shortcuts are written with the other desktop's signs ("⌘1", "⌥1", "⌃⌘H", "⇧⌘V", "⌫"); this is
// the one table that reads them as keys here (Command is Ctrl, Option Alt, Control Meta) and
// the text they show as in this desktop's notation.
namespace ZQShortcutText {

// An empty sequence for a text that names no key.
QKeySequence keySequence(const QString& signs);
// The native text of the sequence; the text unchanged when it names no key.
QString nativeText(const QString& signs);
// The native text in brackets, as tooltips end with it: "(Ctrl+B)".
QString bracketed(const QString& signs);

}  // namespace ZQShortcutText
