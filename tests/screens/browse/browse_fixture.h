#pragma once

#include "common/wait_for.h"
#include "fake_preview_player.h"
#include "fakes/panel/fake_panel.h"
#include "screens_on_state_test.h"
#include "state/state_fixture.h"

#include <QColor>
#include <QJsonArray>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace zelto::testing {

// The browse tab and the detail screen in the real QML module on the Xvfb display, over the
// state with a profile entered on a fake panel's line of movies and series, with fake engines
// behind the player the gate opens and fake preview players behind the banner.
class BrowseScreenTest : public ScreensOnStateTest<StateTest>
{
protected:
    explicit BrowseScreenTest(bool tv = false);

    void SetUp() override;
    void TearDown() override;

    // A title row of the panel: ids count from 1 per kind.
    QJsonObject movie(const QString &name, const QString &rating = {}, const QString &icon = {});
    QJsonObject series(const QString &name, const QString &rating = {}, const QString &icon = {});
    // A category of movies or series with its titles.
    void addCategory(Kind kind, const QString &id, const QString &title, const QList<QJsonObject> &titles);
    // The panel's answers for one title's details; episodes by season key.
    void setMovieInfo(qint64 id, const QJsonObject &info);
    void setSeriesInfo(qint64 id, const QJsonObject &info, const QJsonObject &episodes);
    static QJsonObject episode(const QString &id, int number, const QString &title = {});
    // The service's featured titles, and its popular channels as groups of channel keys.
    void feature(const QJsonArray &hero, const QJsonArray &topChannels = {});
    // Live channels of one category, with ids counted from 1.
    void addChannels(const QStringList &names);
    // The address of a picture in colour served by the panel's server at path.
    QString picture(const QByteArray &path, const QColor &colour);

    // Enters the profile and shows a browse tab (-1 home, 1 movies, 2 series) as the home page.
    QQuickItem *openTab(int kind = -1, QSize size = {1280, 720});
    // The banner's preview players made so far.
    FakePreviewPlayer *preview() const { return m_previews.empty() ? nullptr : m_previews.back().data(); }
    // Requests of the panel for the titles of one category.
    int categoryRequests(Kind kind, const QString &categoryId) const;

    FakePanel panel{"u", "p"};
    qint64 profile = 0;

private:
    std::vector<QPointer<FakePreviewPlayer>> m_previews;
    QMap<Kind, QJsonArray> m_categories;
    QMap<Kind, QJsonArray> m_titles;
    QMap<Kind, qint64> m_lastIds;
};

} // namespace zelto::testing
