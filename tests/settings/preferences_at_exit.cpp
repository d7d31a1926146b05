// A program that changes a preference as its last act, with no turn of the event loop left
// for the background writer, and ends the way the player does.
#include "settings/preference_store.h"
#include "support/async.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zelto TV"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelto TV"));
    const QCoreApplication application(argc, argv);
    zelto::fireAndForget(zelto::PreferenceStore::shared()->setString(QStringLiteral("lang"), QStringLiteral("da")));
    return 0;
}
