#pragma once

// The check box is declared with its sibling, the radio button.
#include "ComponentMarkView.h"
