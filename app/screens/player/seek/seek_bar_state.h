#pragma once

#include "playback/engine.h"
#include "playback/seek_heat.h"
#include "screens/player/progress/title_progress.h"
#include "screens/player/seek/key_seek.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace zelto {

// The seek bar of a movie or episode: what it shows of the engine, the pending key seek and the
// title's heat, the viewer's pointing and dragging along it, and its keys, which it hands on as
// requests. Each group of what it shows has a signal of its own, so that a key seek re-draws the
// place and the preview and nothing else. Positions are in ms.
class SeekBarState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelto::Engine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(zelto::KeySeek *keySeek READ keySeek WRITE setKeySeek NOTIFY keySeekChanged)
    // Where the heat comes from: the title's progress.
    Q_PROPERTY(zelto::TitleProgress *progress READ progress WRITE setProgress NOTIFY progressChanged)
    // The bar's width, which the pointer's x is measured against.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(qint64 shownPosition READ shownPosition NOTIFY placeChanged)
    Q_PROPERTY(double playedFraction READ playedFraction NOTIFY placeChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY placeChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY placeChanged)
    // Left edge of the time bubble over the bar.
    Q_PROPERTY(double bubbleX READ bubbleX NOTIFY placeChanged)
    Q_PROPERTY(double bufferedFraction READ bufferedFraction NOTIFY bufferedChanged)
    // A key seek is pending or the viewer points at the bar.
    Q_PROPERTY(bool seeking READ seeking NOTIFY seekingChanged)
    // The viewing heat's curve, empty without one.
    Q_PROPERTY(QList<qreal> heatLine READ heatLine NOTIFY heatLineChanged)
    // The preview while seeking: a frame grabbed here (drawn by PreviewPicture) or a
    // thumbnail's address, in a box of previewWidth at previewX.
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY previewChanged)
    Q_PROPERTY(QString previewAddress READ previewAddress NOTIFY previewChanged)
    Q_PROPERTY(double previewWidth READ previewWidth CONSTANT)
    Q_PROPERTY(double previewX READ previewX NOTIFY placeChanged)

public:
    static constexpr double bubbleWidth = 80;

    // The player's time: "mm:ss" below an hour, else "h:mm:ss"; a negative time reads as its
    // absolute value.
    static QString fmt(qint64 ms);
    // Left edge of a box of boxWidth centred over fraction of width, kept inside the bar.
    static double boxX(double fraction, double width, double boxWidth);

    explicit SeekBarState(QObject *parent = nullptr);

    Engine *engine() const { return m_engine; }
    void setEngine(Engine *engine);
    KeySeek *keySeek() const { return m_keySeek; }
    void setKeySeek(KeySeek *keySeek);
    TitleProgress *progress() const { return m_progress; }
    void setProgress(TitleProgress *progress);
    double width() const { return m_width; }
    void setWidth(double width);

    qint64 shownPosition() const;
    double playedFraction() const;
    double bufferedFraction() const;
    bool seeking() const;
    QString elapsedText() const { return fmt(shownPosition()); }
    QString remainingText() const;
    double bubbleX() const { return boxX(playedFraction(), m_width, bubbleWidth); }
    QList<qreal> heatLine() const;
    bool previewShown() const;
    QImage previewPicture() const { return preview().picture; }
    QString previewAddress() const { return preview().address; }
    static double previewWidth();
    double previewX() const { return boxX(playedFraction(), m_width, previewWidth()); }

    // The pointer went down at x, moved while down (a drag), was lifted, or was taken away.
    Q_INVOKABLE void press(double x);
    Q_INVOKABLE void drag(double x);
    Q_INVOKABLE void release();
    Q_INVOKABLE void cancel();
    // A key press (or its repeat) on the focused bar: OK plays or pauses, Left and Right seek by
    // the step; true when the bar used it. Up and Down are the rows of the controls.
    Q_INVOKABLE bool key(int key, bool autoRepeat);

signals:
    void engineChanged();
    void keySeekChanged();
    void progressChanged();
    void widthChanged();
    // The position shown, and what stands where it is.
    void placeChanged();
    void bufferedChanged();
    void seekingChanged();
    void heatLineChanged();
    void previewChanged();
    // What the viewer asks of the player: play or pause, a key seek by seconds, a seek to a
    // position, and the controls kept up while they drag.
    void toggleWanted();
    void nudgeWanted(int seconds);
    void seekWanted(qint64 positionMs);
    void pokeWanted();

private:
    void followHeat();
    void onTime();
    void onSeeking();
    SeekHeat::Preview preview() const;
    qint64 duration() const;
    void point(double x);

    QPointer<Engine> m_engine;
    QList<QMetaObject::Connection> m_engineConnections;
    QPointer<KeySeek> m_keySeek;
    QMetaObject::Connection m_keySeekConnection;
    QPointer<TitleProgress> m_progress;
    QMetaObject::Connection m_progressConnection;
    QPointer<SeekHeat> m_heat;
    QList<QMetaObject::Connection> m_heatConnections;
    double m_width = 0;
    std::optional<double> m_dragFraction;
    // Whether a seek showed when the signals were last sent.
    bool m_seeking = false;
};

} // namespace zelto
