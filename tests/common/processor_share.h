#pragma once

namespace zelto::testing {

// Keeps the test process, and every thread and program it starts, to the processors ctest gave
// it. Called before the first thread starts. Tests that spread their threads over every
// processor make each other's processors drop their mappings whenever memory is given back,
// which on a virtual machine costs more than the tests' own work.
void keepToTheGivenProcessors();

} // namespace zelto::testing
