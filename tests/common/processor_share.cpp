#include "common/processor_share.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <optional>
#include <sched.h>

namespace zelto::testing {

namespace {

// The processor ctest gave this test (its "cpus" resource, named after the processor's number),
// read from the allocation ctest writes into the environment: "id:3,slots:1".
std::optional<int> processorGiven(const QByteArray &allocation)
{
    for (const QByteArray &field : allocation.split(',')) {
        if (!field.startsWith("id:"))
            continue;
        bool ok = false;
        const int processor = field.mid(3).toInt(&ok);
        if (ok && processor >= 0 && processor < CPU_SETSIZE)
            return processor;
    }
    return std::nullopt;
}

} // namespace

void keepToTheGivenProcessor()
{
    if (qgetenv("CTEST_RESOURCE_GROUP_0") != "cpus")
        return;
    const std::optional<int> processor = processorGiven(qgetenv("CTEST_RESOURCE_GROUP_0_CPUS"));
    if (!processor)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(*processor, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        qWarning("the test runs on every processor: the one ctest gave cannot be set");
}

} // namespace zelto::testing
