#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The reading themes of the page background, shared by every document and window: the four
// built-in colours first, then the user's own, at most ten in all. Kept in the settings store
// as a list of "#RRGGBBAA" texts under one key; the page view and the display pane read it here.
namespace ZQViewModeThemes {

inline const QString kThemesKey = QStringLiteral("zqPDFViewModeThemesArray");
constexpr int kBuiltInCount = 4;
constexpr int kMaximumCount = 10;

// White, sepia, reseda and black.
QList<QColor> defaultThemes();
// The stored list; the defaults when nothing usable is stored. Entries that are not colours
// are skipped.
QList<QColor> load();
// Writes the list and synchronises the store.
void save(const QList<QColor>& themes);

}  // namespace ZQViewModeThemes
