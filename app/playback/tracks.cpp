/*
 * Turns libmpv's track-list and its aid and sid selections into the engine's audio and subtitle
 * lists. Each track is labelled from its title, language and id and marked when its id equals the
 * selection.
 */
#include "playback/tracks.h"

#include <QRegularExpression>

namespace zelto {

namespace {

EngineTrack trackOf(const QVariantMap &track, const QString &selectedId)
{
    const QString id = track.value(QStringLiteral("id")).toString();
    return {id,
            engineTrackLabel(track.value(QStringLiteral("title")).toString(),
                             track.value(QStringLiteral("lang")).toString(), id),
            id == selectedId};
}

// libmpv answers "no" as false.
QString selectionOf(const QVariant &id)
{
    // Other values become their string form, e.g. 2 becomes "2" and "auto" stays "auto".
    return id.typeId() == QMetaType::Bool && !id.toBool() ? QStringLiteral("no") : id.toString();
}

bool namesLanguage(const QString &title, const QString &language)
{
    // The language is escaped and matched between word boundaries, case-insensitively; e.g.
    // "English (eng)" names "eng", but "Engine" does not.
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(language)),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::UseUnicodePropertiesOption);
    return word.match(title).hasMatch();
}

} // namespace

QString engineTrackLabel(const QString &title, const QString &language, const QString &id)
{
    const QString t = title.trimmed();
    const QString l = language.trimmed();
    // e.g. title "Commentary" with language "en" gives "Commentary · EN"; title "English" with
    // language "english" gives just "English".
    if (!t.isEmpty() && !l.isEmpty() && !namesLanguage(t, l))
        return t + QStringLiteral(" · ") + l.toUpper();
    if (!t.isEmpty())
        return t;
    if (!l.isEmpty())
        return l.toUpper();
    // With neither title nor language, id "3" gives "#3".
    return u'#' + id;
}

EngineTracks engineTracksOf(const QVariantList &trackList, const QVariant &audioSelection, const QVariant &subSelection)
{
    const QString audioId = selectionOf(audioSelection);
    const QString subId = selectionOf(subSelection);
    EngineTracks tracks;
    QList<EngineTrack> subtitles;
    for (const QVariant &entry : trackList) {
        const QVariantMap track = entry.toMap();
        const QString type = track.value(QStringLiteral("type")).toString();
        // Other types, such as video, are dropped.
        if (type == QLatin1String("audio"))
            tracks.audio.append(trackOf(track, audioId));
        else if (type == QLatin1String("sub"))
            subtitles.append(trackOf(track, subId));
    }
    // The off entry is selected when sid is false, or when it is "auto" and there is no subtitle
    // track to choose.
    const bool off = subId == QLatin1String("no") || (subId == QLatin1String("auto") && subtitles.isEmpty());
    tracks.subtitles.append({QStringLiteral("off"), QString(), off});
    tracks.subtitles.append(subtitles);
    return tracks;
}

} // namespace zelto
