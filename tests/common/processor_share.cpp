#include "common/processor_share.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <sched.h>

namespace zelto::testing {

namespace {

// The processors of one group of ctest's allocation (its "cpus" resources, named after the
// processors' numbers), as ctest writes it into the environment: "id:3,slots:1".
void addProcessorsGiven(const QByteArray &allocation, cpu_set_t &set)
{
    for (const QByteArray &field : allocation.split(',')) {
        if (!field.startsWith("id:"))
            continue;
        bool ok = false;
        const int processor = field.mid(3).toInt(&ok);
        if (ok && processor >= 0 && processor < CPU_SETSIZE)
            CPU_SET(processor, &set);
    }
}

} // namespace

void keepToTheGivenProcessors()
{
    const int groups = qEnvironmentVariableIntValue("CTEST_RESOURCE_GROUP_COUNT");
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int group = 0; group < groups; ++group) {
        const QByteArray name = "CTEST_RESOURCE_GROUP_" + QByteArray::number(group);
        if (qgetenv(name.constData()) == "cpus")
            addProcessorsGiven(qgetenv(name + "_CPUS"), set);
    }
    if (CPU_COUNT(&set) == 0)
        return;
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        qWarning("the test runs on every processor: the ones ctest gave cannot be set");
}

} // namespace zelto::testing
