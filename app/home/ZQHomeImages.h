#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// The home screen's own pictures, drawn for the size asked: "file_lock" (a locked document's
// first page), "item_Folder", "file_thumb", "file_thumb_active", "file_list", "file_list_active",
// "file_delete", "file_delete_dis", "filelist_more", the icons of the quick tools and business
// services, their arrows and the panels' settings and collapse pictures. A null image for any other
// name.
QImage homeImage(const QString& name, const QSizeF& size);
