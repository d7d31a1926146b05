#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace zelto {

// Whether the app runs on a television: false at start, set once by the app entry.
bool tvMode();
void setTvMode(bool on);
// The OK keys of a remote control and a keyboard: Select, Enter and Numpad Enter.
bool isOk(int key);
// The back keys: the remote control's (and the browser's) Back, and Escape.
bool isBackKey(int key);

// The focus kit as QML sees it.
class Tv : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool tvMode READ tvMode NOTIFY tvModeChanged)

public:
    explicit Tv(QObject *parent = nullptr);
    ~Tv() override;

    static bool tvMode() { return zelto::tvMode(); }

    Q_INVOKABLE bool isOk(int key) const { return zelto::isOk(key); }
    // The scale of the television canvas: screenWidth / 1280 on a television unless the screen
    // is within 40 of 1280 wide, else 1.
    Q_INVOKABLE qreal canvasFactor(bool tv, qreal screenWidth) const;
    // Gives item the focus once the screen holding it is in place: a screen is parented and
    // focused only after its controls were made. Where the keys go is best bound in QML
    // (TvFirstFocus.first, TvHandOn.to): this is for a screen that moves them itself.
    Q_INVOKABLE void autofocus(QQuickItem *item) const;
    // Scrolls scroller across to contentX as the kit's own scroll (TvScroll::scrollAcross), with
    // easing one of QML's Easing types.
    Q_INVOKABLE void scrollAcross(QQuickItem *scroller, qreal contentX, int durationMs, int easing) const;

signals:
    void tvModeChanged();

private:
    friend void zelto::setTvMode(bool on);
};

} // namespace zelto
