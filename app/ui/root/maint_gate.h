#pragma once

#include "ui/root/app_state_reader.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// While the service is in maintenance the app shows the maintenance page instead of the
// navigator, which goes away with every open screen. The service's own texts are Turkish, so
// they are shown only to Turkish users; the others read the translated texts.
// The base is named in full: QML's type registration finds it only so.
class MaintGate : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY textsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString message READ message NOTIFY textsChanged)

public:
    explicit MaintGate(QObject *parent = nullptr);

    bool active() const;
    QString title() const;
    QString message() const;

signals:
    void textsChanged();

protected:
    void stateChanged() override { emit textsChanged(); }
};

} // namespace zelto
