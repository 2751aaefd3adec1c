#pragma once

#include <QString>
#include <QStringList>

// The rows of the custom compression settings, in display order.
enum class ZQCompressSettingPanelType : int { images = 0, fonts = 1, discardObject = 2, discardUserData = 3, discardOtherData = 4 };

// One row of the custom settings: its (localised) title, which panel shows it, the lines the panel
// offers (keys, looked up by the panel; line i of a discard row is bit i of its option set) and
// the row's height.
struct ZQCompressSettingCellModel {
    QString title;
    ZQCompressSettingPanelType type = ZQCompressSettingPanelType::images;
    QStringList content;
    int heightOfRow = 20;
};
