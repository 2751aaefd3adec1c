#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One page of the what's-new window: its row in the page list and the pictures the carousel
// cycles through. Titles and captions are language-table keys, looked up when shown; the
// feature lines are stored already in the interface language.
class ZQWhatsNewModel {
public:
    bool isSelect = false;
    QString title;
    QStringList content;
    QString iconImageName;
    QStringList items;
    // Captions by picture position; a picture past the end has none.
    QStringList iconTitles;

    // The height of the page's row: 72 points of frame, plus 4 and the wrapped height of each
    // feature line in a 320-point column (20-point lines), plus a tenth.
    double itemHeight() const;

    // This release's pages, in display order, each time new and unselected.
    static std::vector<std::shared_ptr<ZQWhatsNewModel>> releasePages();
};
