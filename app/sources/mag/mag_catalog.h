#pragma once

#include "sources/catalog.h"
#include "sources/mag/mag_portal.h"
#include "sources/mag/mag_replies.h"
#include "support/keyed_once.h"

#include <QHash>

namespace zelto {

// The content source of a MAG portal line: live channels and movies of a Stalker middleware
// portal, asked as a MAG250 set-top box. Lists are memoised per source until forceFresh; the
// stream addresses it hands out ("mag://live/<id>", "mag://movie/<id>") are placeholders that
// resolve turns into the portal's link at every start of playback. Series are not offered.
class MagCatalog : public Catalog
{
    Q_OBJECT
public:
    MagCatalog(QString portal, QString mac, QObject *parent = nullptr);

    const QString &portal() const { return m_portal.portal; }
    const QString &mac() const { return m_portal.mac; }

    QCoro::Task<QList<Category>> categories(Kind kind) override;
    QCoro::Task<QList<Item>> items(Kind kind, QString categoryId) override;
    QCoro::Task<QList<Item>> allLive() override;
    QCoro::Task<QList<Item>> allOf(Kind kind) override;
    // Never fails: a failed guide request gives an empty guide.
    QCoro::Task<QList<Programme>> epg(qint64 streamId) override;
    QCoro::Task<Details> details(Item item) override;
    QString liveUrl(qint64 id) const override;
    QString movieUrl(qint64 id, const QString &ext) const override;
    // {"status": "Active"} once the handshake holds, else {"status": "Unknown", "error"}.
    QCoro::Task<std::optional<QVariantMap>> lineStatus() override;
    // A "mag://" address becomes the portal's stream link; any other address stays as it is.
    QCoro::Task<QString> resolve(QString address) override;
    // Forgets the memoised lists; the session and the stream commands stay.
    void forceFresh() override;

private:
    QCoro::Task<ProviderValue> once(QString key, MagPortal::Params request);
    QCoro::Task<QList<Item>> channels();
    QCoro::Task<QList<Item>> moviePages(QString categoryId);
    // The movie items of one page, commands stored; adult titles left out.
    QList<Item> moviesOf(QList<MagReplies::Stream> found);
    QCoro::Task<QString> streamLink(QString type, QString command);

    MagPortal m_portal;
    // The portal's command of each stream by "live:<id>" or "movie:<id>".
    QHash<QString, QString> m_cmds;
    // Portal answers by "itv:all" and "cat:<kind name>"; movie lists by "vod:<category id>".
    KeyedOnce<ProviderValue> m_once;
    KeyedOnce<QList<Item>> m_onceMovies;
};

} // namespace zelto
