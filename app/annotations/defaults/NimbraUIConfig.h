#pragma once

#include <QString>

// What the app sets once at launch, before any window opens: the registered defaults of its
// "InitialUserDefaults" property list, the look of annotation selection frames, required form
// fields unmarked, changes to selected annotations kept as their kind's defaults, and the four
// markup colours stored when the user has none.
class NimbraUIConfig {
public:
    static inline const QString kInitialDefaultsResource = QStringLiteral(":/preferences/InitialUserDefaults.plist");

    // Without a readable list holding a "RegisteredDefaults" dictionary nothing at all is done.
    // Returns whether the defaults were registered.
    static bool registerInitialDefaults(const QString& resource = kInitialDefaultsResource);
};
