#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zelto {

class MpvPlayer;

// The banner's player of preview clips: one per banner, reused for every page and only
// stopped between them. Tests put a fake in place through setFactory.
class PreviewPlayer : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<PreviewPlayer>(bool hardwareDecoding)>;

    // The libmpv player unless a test gave a factory.
    static std::unique_ptr<PreviewPlayer> create(bool hardwareDecoding);
    static void setFactory(Factory factory);

    // What a video view draws; none for a player without a picture.
    virtual MpvPlayer *player() const = 0;
    // Plays url in a loop, with sound at full volume or silent.
    virtual void play(const QString &url, bool sound) = 0;
    virtual void stop() = 0;
    virtual void setSound(bool on) = 0;

signals:
    // The clip's video reports a width above 0: it draws a picture.
    void pictureStarted();

protected:
    using QObject::QObject;
};

} // namespace zelto
