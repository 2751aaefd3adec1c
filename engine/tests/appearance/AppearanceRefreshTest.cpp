#include "AppearanceFixture.h"
