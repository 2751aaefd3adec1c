#pragma once

#include <QString>

// The folders of certificate files the kit trusts, in the kit's folder of the user's caches:
// "Cert" holds what the user trusted (and one sub-folder per installed certificate list),
// "TrustedCertFolder" a flat copy of all of it plus the kit's own certificates, against which
// trust is decided. Folders are made 0700 and files 0600.
namespace TPDFSignatureTrustStore {

QString kitCacheFolder();
QString userTrustFolder();
QString searchFolder();
// Makes the folder (and its missing parents) private to the user; false when it is not a folder
// afterwards.
bool makePrivateFolder(const QString& path);
// Copies a file as a private file; false when it could not be written.
bool copyPrivateFile(const QString& source, const QString& target);

// Rebuilds the search folder from `folder` (its files and the files of its direct sub-folders,
// hidden entries left out), adding the kit's own certificates when `withKitCertificates`.
// Rebuilds are serialised, and each is built apart and swapped in whole, so that a trust check
// running meanwhile on another thread reads either the old or the new folder, never a part; no
// copy of the build or of the folder it replaced stays behind, whether the swap worked or not.
QString rebuildSearchFolder(const QString& folder, bool withKitCertificates);

}  // namespace TPDFSignatureTrustStore
