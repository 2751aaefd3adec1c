#pragma once

// The combo box shares the choice base's file.
#include "core/forms/VTQPDFWidgetItems.h"
