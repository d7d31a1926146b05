#pragma once

#include <QString>

namespace zelto::testing {

// Media that ffmpeg made when the tests were built (make_test_media), in the build folder.
class TestMedia
{
public:
    static const TestMedia &get();

    QString folder() const { return m_folder; }
    // 4 s of test pattern (320x240, a key frame every second) with a tone, as TS, and the same
    // as an HLS playlist "hls/index.m3u8" of 1 s segments.
    static QString clipName() { return QStringLiteral("clip.ts"); }
    static QString hlsName() { return QStringLiteral("hls/index.m3u8"); }
    // The same segments as a live playlist: no end, so libmpv reloads it and never ends the stream.
    static QString liveName() { return QStringLiteral("hls/live.m3u8"); }
    // Four audio tracks: "English"/eng, "English (eng)"/eng, untitled tur, untitled without language.
    static QString audioTracksName() { return QStringLiteral("audio4.mkv"); }
    // Plain blue with one English subtitle track saying "Hello subtitle" for its first 3 s.
    static QString subtitledName() { return QStringLiteral("subtitled.mkv"); }
    // The clip's 4 s of test pattern and tone at one picture a second, as TS.
    static QString slowName() { return QStringLiteral("slow.ts"); }
    // 4 s of a red upper and a blue lower half (320x240).
    static QString patternName() { return QStringLiteral("pattern.ts"); }
    // 120 s of small test pattern without sound, a key frame every second, for resume positions.
    static QString longName() { return QStringLiteral("long.ts"); }

private:
    TestMedia();
    QString m_folder;
};

} // namespace zelto::testing
