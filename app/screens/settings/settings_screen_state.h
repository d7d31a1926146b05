#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// The logic of the settings screen: the home tab's switches and the device kind as stored,
// each written at once through the settings, and everything read again after every write.
class SettingsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool previews READ previews NOTIFY storedChanged)
    Q_PROPERTY(bool previewSound READ previewSound NOTIFY storedChanged)
    Q_PROPERTY(bool channelsRow READ channelsRow NOTIFY storedChanged)
    Q_PROPERTY(bool intro READ intro NOTIFY storedChanged)
    // "auto", "tv" or "phone", as stored.
    Q_PROPERTY(QString deviceKind READ deviceKind NOTIFY storedChanged)

public:
    explicit SettingsScreenState(QObject *parent = nullptr);

    bool previews() const;
    bool previewSound() const;
    bool channelsRow() const;
    bool intro() const;
    QString deviceKind() const;

    Q_INVOKABLE void setPreviews(bool on);
    Q_INVOKABLE void setPreviewSound(bool on);
    Q_INVOKABLE void setChannelsRow(bool on);
    Q_INVOKABLE void setIntro(bool on);
    // Takes effect when the app next starts.
    Q_INVOKABLE void setDeviceKind(const QString &kind);

signals:
    void storedChanged();
};

} // namespace zelto
