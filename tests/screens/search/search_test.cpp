#include "catalog_line_fixture.h"
