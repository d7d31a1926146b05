/*
 * Keeps, per kind, the category and title rows that a fake panel answers with, and sets them on
 * the panel again each time the test adds a row. SetUp adds a profile and an xtream service line
 * that points at the panel, stores the line's id under the "sub" preference and publishes all
 * three kinds while they are still empty. addCategory and addUnlisted then grow the arrays, and
 * enter starts the state on the profile behind a plain black home page. panelRequests counts the
 * panel's recorded requests by action and, when one is given, by category.
 */
#include "catalog_line_fixture.h"

#include "ui/root/app_scope.h"

namespace zelto::testing {

namespace {

// The panel action that lists each kind's categories and, below, its titles, indexed by int(kind)
// like m_categories and m_titles.
const QString categoryActions[] = {QStringLiteral("get_live_categories"), QStringLiteral("get_vod_categories"),
                                   QStringLiteral("get_series_categories")};
const QString titleActions[] = {QStringLiteral("get_live_streams"), QStringLiteral("get_vod_streams"),
                                QStringLiteral("get_series")};

// Series rows carry series_id and a cover, while live and movie rows carry stream_id and
// stream_icon; only movies add a rating and an mp4 container extension.
QJsonObject titleRow(Kind kind, qint64 id, const QString &name, const QString &categoryId)
{
    if (kind == Kind::series)
        return {{"series_id", id}, {"name", name}, {"cover", ""}, {"rating", "7.5"}, {"category_id", categoryId}};
    QJsonObject row{{"stream_id", id}, {"name", name}, {"stream_icon", ""}, {"category_id", categoryId}};
    if (kind == Kind::movie) {
        row.insert("rating", "8.1");
        row.insert("container_extension", "mp4");
    }
    return row;
}

} // namespace

CatalogLineTest::CatalogLineTest(bool tv) : ScreensOnStateTest(tv, QStringLiteral(ZELTO_SCREENSHOTS)) {}

void CatalogLineTest::SetUp()
{
    ScreensOnStateTest::SetUp();
    profile = addProfile(QStringLiteral("Ayşe"));
    panelLine =
        addServiceLine({{"xtream", QJsonObject{{"server", panel.address()}, {"username", "u"}, {"password", "p"}}}});
    // awaitTask blocks until the preference is written, so the stored line id is in place before
    // the test goes on.
    awaitTask(prefs->setInt(QStringLiteral("sub"), panelLine));
    // Every action gets rows set, even empty ones, before any category is added.
    for (const Kind kind : {Kind::live, Kind::movie, Kind::series})
        publish(kind);
}

QList<qint64> CatalogLineTest::addCategory(Kind kind, const QString &id, const QString &title, const QStringList &names)
{
    m_categories[int(kind)].append(QJsonObject{{"category_id", id}, {"category_name", title}});
    QList<qint64> ids;
    for (const QString &name : names)
        ids.append(addUnlisted(kind, id, name));
    // addUnlisted has already published each title, but this call still carries the new category
    // when names is empty.
    publish(kind);
    return ids;
}

qint64 CatalogLineTest::addUnlisted(Kind kind, const QString &categoryId, const QString &name)
{
    QJsonArray &titles = m_titles[int(kind)];
    // Ids count from 1 across all of the kind's titles in order of addition, whatever their
    // category: a third movie added gets id 3 even if it is the first of its category.
    const qint64 id = titles.size() + 1;
    titles.append(titleRow(kind, id, name, categoryId));
    publish(kind);
    return id;
}

void CatalogLineTest::publish(Kind kind)
{
    panel.setRows(categoryActions[int(kind)], m_categories[int(kind)]);
    panel.setRows(titleActions[int(kind)], m_titles[int(kind)]);
}

AppState &CatalogLineTest::enter()
{
    AppState &app = startWatching(profile);
    AppScope::install(&app);
    // EXPECT rather than ASSERT, because this function returns a reference and a fatal assertion
    // cannot return from it.
    m_home = screen().loadPage("import QtQuick\nRectangle { objectName: \"home\"; color: \"black\" }\n");
    EXPECT_TRUE(m_home);
    return app;
}

int CatalogLineTest::panelRequests(const QString &action, const QString &categoryId) const
{
    int count = 0;
    // An empty categoryId matches every request of the action; otherwise the request's category_id
    // query value must equal it.
    for (const RecordedRequest &request : panel.requests())
        if (request.queryValue(QStringLiteral("action")) == action &&
            (categoryId.isEmpty() || request.queryValue(QStringLiteral("category_id")) == categoryId))
            ++count;
    return count;
}

} // namespace zelto::testing
