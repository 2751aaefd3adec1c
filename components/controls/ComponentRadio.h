#pragma once

// The radio button is declared with its sibling, the check box.
#include "ComponentMarkView.h"
