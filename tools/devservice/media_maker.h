#pragma once

#include "demo_catalogue.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace zelto::demo {

// Makes the demo's media with ffmpeg into a folder: every channel as a looped live stream in
// HLS segments, every movie and episode as a Matroska file with two audio tracks and a
// subtitle track, and the posters, logos, screenshots and profile pictures. Each file is made
// once: one whose recipe (the ffmpeg arguments and texts) is unchanged is kept. Names are
// drawn into the pictures when ffmpeg can draw text and a font is found; else the colours tell
// the titles apart.
class MediaMaker
{
public:
    explicit MediaMaker(QString folder);

    // Makes what is missing or out of date; false with problem() when ffmpeg fails.
    bool make();
    const QString &problem() const { return m_problem; }
    int madeCount() const { return m_made; }

    // Where the made files lie below the folder.
    static QString livePlaylist(const QString &slug) { return QStringLiteral("live/%1/index.m3u8").arg(slug); }
    static QString video(const QString &slug) { return QStringLiteral("vod/%1.mkv").arg(slug); }
    static QString image(const QString &slug) { return QStringLiteral("img/%1.png").arg(slug); }

private:
    struct Recipe {
        QString output;
        QStringList arguments;
        QList<QPair<QString, QString>> files; // written before ffmpeg runs: path, text
    };

    bool findTools();
    QList<Recipe> recipes() const;
    Recipe live(const DemoChannel &channel) const;
    Recipe clip(const MediaLook &look, int seconds) const;
    Recipe picture(const MediaLook &look, const QString &slug, QSize size, int fontSize) const;
    QStringList colourInput(const QColor &colour, QSize size, int seconds) const;
    QString drawings(const QString &labelFile, int fontSize, bool withClock) const;
    bool cook(const Recipe &recipe);

    QString m_folder;
    QString m_ffmpeg;
    bool m_canDraw = false;
    QString m_problem;
    int m_made = 0;
};

} // namespace zelto::demo
