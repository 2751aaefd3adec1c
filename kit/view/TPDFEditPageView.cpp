#include "view/TPDFEditPageView.h"
