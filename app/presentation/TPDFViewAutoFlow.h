#pragma once

#include <QString>

class TPDFView;

// Pages that move by themselves: at a fixed interval the view turns to the next page (single and
// two-page layouts) or scrolls a fixed distance down (continuous layouts), until switched off.

inline const QString kAutoScrollTimeIntervalKey = QStringLiteral("autoScrollTimeIntervalKey");
inline const QString kAutoScrollJumpSpaceKey = QStringLiteral("autoScrollJumpSpaceKey");
inline constexpr double kDefaultAutoScrollTimeInterval = 5.0;
inline constexpr double kDefaultAutoScrollJumpSpace = 20.0;
inline constexpr int kAutoFlowScrollMs = 250;

// Seconds between two steps and points per step, read from the settings when needed.
double autoScrollTimeInterval();
double autoScrollJumpSpace();

// (Re)starts: the first step comes one interval later; with `announce` a toast says so.
void zq_startAutoFlow(TPDFView& view, bool announce);
// One step; at the last page of a paged layout, or back at the top, auto flow ends.
void updateAutoFlow(TPDFView& view);
void stopAutoFlow(TPDFView& view);
bool isAutoFlowOn(const TPDFView& view);
