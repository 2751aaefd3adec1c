#include "FontChecks.h"
