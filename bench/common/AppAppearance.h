#pragma once

#include "theme/ComponentLibrary.h"

#include <QString>

namespace orlo::bench {

// The app's colours and fonts, as it loads them at start: the grids' and cards' backgrounds
// among them.
inline void loadAppAppearance()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    library->autoAppearance = false;
    library->isOrloPDFApp = true;
    library->parserExcel(QString());
}

}  // namespace orlo::bench
