#pragma once

#include <QByteArray>
#include <optional>

namespace zelto::testing {

// The processor ctest gave this test (its "cpus" resource, named after the processor's number),
// read from the allocation ctest writes into the environment: "id:3,slots:1".
std::optional<int> processorGiven(const QByteArray &allocation);

// Keeps the test process, and every thread and program it starts, to the processor ctest gave
// it. Called before the first thread starts. Tests that spread their threads over every
// processor make each other's processors drop their mappings whenever memory is given back,
// which on a virtual machine costs more than the tests' own work.
void keepToTheGivenProcessor();

} // namespace zelto::testing
