#include "signature/class_new/VTQPDFX509.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <gtest/gtest.h>

namespace {
}  // namespace
