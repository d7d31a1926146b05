#pragma once

#include "screens/player/player_screen_state.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace zelto {

// The seek bar of a movie or episode: what it shows of the player's engine and pending key
// seek, the viewer's pointing and dragging along it, and its keys. Positions are in ms.
class SeekBarState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelto::PlayerScreenState *player READ player WRITE setPlayer NOTIFY playerChanged)
    // The bar's width, which the pointer's x is measured against.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(qint64 shownPosition READ shownPosition NOTIFY changed)
    Q_PROPERTY(double playedFraction READ playedFraction NOTIFY changed)
    Q_PROPERTY(double bufferedFraction READ bufferedFraction NOTIFY changed)
    // A key seek is pending or the viewer points at the bar.
    Q_PROPERTY(bool seeking READ seeking NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    // Left edge of the time bubble over the bar.
    Q_PROPERTY(double bubbleX READ bubbleX NOTIFY changed)
    // The viewing heat's curve, empty without one.
    Q_PROPERTY(QList<qreal> heatLine READ heatLine NOTIFY changed)
    // The preview while seeking: a frame grabbed here (drawn by PreviewPicture) or a
    // thumbnail's address, in a box of previewWidth at previewX.
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY changed)
    Q_PROPERTY(QString previewAddress READ previewAddress NOTIFY changed)
    Q_PROPERTY(double previewWidth READ previewWidth CONSTANT)
    Q_PROPERTY(double previewX READ previewX NOTIFY changed)

public:
    static constexpr double bubbleWidth = 80;

    // The player's time: "mm:ss" below an hour, else "h:mm:ss"; a negative time reads as its
    // absolute value.
    static QString fmt(qint64 ms);
    // Left edge of a box of boxWidth centred over fraction of width, kept inside the bar.
    static double boxX(double fraction, double width, double boxWidth);

    explicit SeekBarState(QObject *parent = nullptr);

    PlayerScreenState *player() const { return m_player; }
    void setPlayer(PlayerScreenState *player);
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
    void playerChanged();
    void changed();

private:
    void followEngine();
    void followHeat();
    SeekHeat::Preview preview() const;
    qint64 duration() const;
    void point(double x);

    QPointer<PlayerScreenState> m_player;
    QPointer<Engine> m_engine;
    QList<QMetaObject::Connection> m_engineConnections;
    QPointer<SeekHeat> m_heat;
    QList<QMetaObject::Connection> m_heatConnections;
    double m_width = 0;
    std::optional<double> m_dragFraction;
};

} // namespace zelto
