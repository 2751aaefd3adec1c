#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the maker's services are told about this computer.

// The device identifier: an HMAC-SHA256 of the machine id (/etc/machine-id) keyed by the app's
// identifier, formatted as a version-4 UUID in upper case, so the raw machine id never leaves the
// computer and other programs cannot match it. Empty text when the machine id cannot be read.
QString platformUUIDString();
// The identifier made from the first of the files that holds a machine id; empty when none does.
QString machineIdentifierFromFiles(const QStringList& paths);
// The same for a given machine id text (32 hexadecimal digits) and key; empty text when the
// machine id is not one.
QString appSpecificMachineIdentifier(const QByteArray& machineIdText, const QByteArray& appIdentifier);
// The full name of the signed-in user account (its GECOS name), else the login name.
QString deviceUserFullName();
