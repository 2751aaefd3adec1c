#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// Finds the tab package's resources: the application's own copy first, then the package's.
// Both are Qt resource folders; when the package is built into the application only the
// package folder holds anything.
namespace HBUtil {

// Resource folders searched in order: the application's, then the package's.
QStringList resourceFolders();
// For tests and for an application that ships its own copies.
void setResourceFolders(const QString& application, const QString& package);

// The path of "name.type" (any type when `type` is empty); none when no folder holds it.
std::optional<QString> pathForResource(const QString& name, const QString& type = QString());

QImage imageWithPath(const QString& path);
// The image resource of that name, of any image type, from the first folder that holds one;
// null when none does.
QImage imageInAppOrHBFrameworkNamed(const QString& name);

}  // namespace HBUtil
