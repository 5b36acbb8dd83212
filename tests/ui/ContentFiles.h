#pragma once
// The shipped content's JSON files: moved to tests/support/Catalog.h (testsupport::ReadContentJson);
// this name stays for tests written against it.
#include "tests/support/Catalog.h"

namespace uitest {

using testsupport::ReadContentJson;

}  // namespace uitest
