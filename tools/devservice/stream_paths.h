#pragma once

#include "media_shelf.h"

#include <QHash>
#include <QString>

namespace zelto::demo {

// The stream addresses of one provider account in the Xtream Codes layout, answered from the
// shelf: "<server>/live/<user>/<password>/<id>.m3u8" with its segments below
// "<server>/live/<user>/<password>/<id>/", "<server>/movie/<user>/<password>/<id>.<ext>" and
// "<server>/series/<user>/<password>/<episode id>.<ext>". Other credentials get 401.
class StreamPaths
{
public:
    StreamPaths(const MediaShelf &shelf, QString username, QString password);

    // A path of another form, or of an unknown id, gets 404.
    ScriptedReply answer(const RecordedRequest &request) const;

    QString liveUrl(const QString &server, qint64 id) const;
    QString movieUrl(const QString &server, qint64 id) const;
    QString episodeUrl(const QString &server, qint64 id) const;

    static constexpr const char *videoExtension = "mkv";

private:
    QString address(const QString &server, const char *kind, qint64 id, const QString &extension) const;

    const MediaShelf &m_shelf;
    QString m_username;
    QString m_password;
    QHash<qint64, QString> m_channels; // slug by id
    QHash<qint64, QString> m_movies;
    QHash<qint64, QString> m_episodes;
};

} // namespace zelto::demo
