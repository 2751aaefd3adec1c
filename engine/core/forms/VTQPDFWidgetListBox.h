#pragma once

// The list box shares the choice base's file.
#include "core/forms/VTQPDFWidgetItems.h"
