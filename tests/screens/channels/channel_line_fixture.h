#pragma once

#include "fakes/panel/fake_panel.h"
#include "state/state_fixture.h"

#include <QColor>
#include <QJsonArray>
#include <QStringList>

namespace zelto::testing {

// The state with a profile entered on a service line whose provider is a fake panel: live
// categories, channels and short guides that the test gives, with ids counted from 1.
class ChannelLineTest : public StateTest
{
protected:
    ChannelLineTest();
    ~ChannelLineTest() override;

    // A category with one channel per name; returns the channels' ids.
    QList<qint64> addCategory(const QString &id, const QString &title, const QStringList &names,
                              const QString &icon = {});
    // A programme of the short guide, its times in seconds from now on the fake clock.
    QJsonObject programme(const QString &title, qint64 startInS, qint64 stopInS, const QString &description = {}) const;
    void setGuide(qint64 channelId, const QJsonArray &programmes);
    // The service's popular channels: groups of channel keys and the shots of some of them.
    void featureTop(const QJsonArray &groups, const QJsonObject &shots = {});
    // The profile entered and the state installed for the views.
    AppState &enter();
    int guideRequests(qint64 channelId) const;
    // The address of a picture in colour served by the panel's server at path.
    QString picture(const QByteArray &path, const QColor &colour);
    qint64 lineOn(FakePanel &provider);

    FakePanel panel{"u", "p"};
    qint64 profile = 0;
    qint64 panelLine = 0;

private:
    QJsonArray m_categories;
    QJsonArray m_streams;
};

} // namespace zelto::testing
