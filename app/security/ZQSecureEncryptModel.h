/*
 * Plain data that the security forms edit in place, with no logic of its own. Several fields work
 * in pairs: an On flag with its password, and an Enabled flag with the choice it unlocks.
 */
#pragma once

#include <QString>
#include <QStringList>

// The user's security choices, shared by the security settings panel, the security view and
// window, and the batch security panel: passwords, and the restrictions the permission password
// guards.
struct ZQSecureEncryptModel {
    // The form empties the matching password when the user turns this off.
    bool openPasswordOn = false;
    QString openPassword;
    bool ownerPasswordOn = false;
    QString ownerPassword;
    // Tells whether the print choice can be changed; the settings form sets it equal to
    // ownerPasswordOn. The choice itself is printAllowed.
    bool printEnabled = false;
    QStringList printArray{QStringLiteral("None"), QStringLiteral("Low Resolution (150 dpi)"),
                           QStringLiteral("High Resolution")};
    // Index into printArray, so 0 means "None" and 2 "High Resolution".
    int printSelectedIndex = 0;
    bool printAllowed = true;
    bool editEnabled = false;
    QStringList editArray{QStringLiteral("None"), QStringLiteral("Inserting, deleting, and rotating pages"),
                          QStringLiteral("Filling in form fields and signing existing signature fields"),
                          QStringLiteral("Commenting, filling in form fields, and signing existing signature fields"),
                          QStringLiteral("Any except extracting pages")};
    // Index into editArray, from 0 to 4.
    int editSelectedIndex = 0;
    bool editAllowed = true;
    bool ownerEnabled = false;
    bool allowsDocumentChanges = false;
    bool allowsDocumentAssembly = false;
    bool allowsCommenting = false;
    bool allowsFormFieldEntry = false;
    QStringList encryptLevetArray{QStringLiteral("128-bit RC4"), QStringLiteral("128-bit AES"),
                                  QStringLiteral("256-bit AES")};
    // Index into encryptLevetArray: 0 is "128-bit RC4", 2 is "256-bit AES".
    int encryptLevelSelectedIndex = 0;
    QString title;
    QString author;
    QString subject;
    QString keywords;
};
