#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class QQuickItem;
class QQuickWindow;

namespace zelto {

// Whether the viewer sees where the keys are: a control on the current page has them, shown,
// enabled and drawn, with its focus mark (its ring and glow, the growth of a focused tile) wholly
// inside the window and inside every view that clips it, and nothing drawn over it. On a
// television a scope, a page or the window may hold the keys only while the page shows no
// control. After the keys pressed in the window it waits
// until the focus has come to rest (the views around it scrolled, the tile grown, the page in
// place) and then tells what it found; with the log category "zelto.tv.focus" on, the app logs
// each key and each report, numbered by the keys.
class TvFocusCheck : public QObject
{
    Q_OBJECT

public:
    // Lives as long as window, as its child.
    explicit TvFocusCheck(QQuickWindow *window);

    // Checks the keys of window when the log category asks for it.
    static void logWhenAsked(QQuickWindow *window);

    // What is wrong with the item that has the keys in window now, said after its name; empty
    // when nothing is.
    static QString faultIn(const QQuickWindow *window);
    // The scene rectangle of item as drawn, its focus mark included.
    static QRectF markOf(const QQuickItem *item);
    // What names item in a report: its object name, else its type.
    static QString nameOf(const QQuickItem *item);

    // Whether keys were pressed whose check is still to come.
    bool waiting() const { return m_waiting; }
    // How many keys were pressed in the window since the check began.
    int keys() const { return m_keys; }

signals:
    void keyPressed();
    // The focus has come to rest after the keys: where it is, and what is wrong (empty when
    // nothing is).
    void checked(const QString &focused, const QString &fault);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the focus is drawn in one frame.
    struct Cover {
        QPointer<QQuickItem> item;
        qreal opacity = 0;
        QString paint;
        bool operator==(const Cover &other) const = default;
    };
    struct Look {
        QPointer<QQuickItem> item;
        QRectF mark;
        qreal opacity = 0;
        QPointer<QQuickItem> page;
        QList<QRectF> clips;
        // What is drawn over the focused control: a page that fades out over it is still going.
        Cover cover;
        bool operator==(const Look &other) const = default;
    };

    static Look lookOf(QQuickWindow *window);
    static QString controlsLeftOut(const QQuickWindow *window);
    void onFrame();

    QPointer<QQuickWindow> m_window;
    Look m_last;
    int m_keys = 0;
    bool m_waiting = false;
    // Frames in a row that drew the focus as the one before (-1 before the first).
    int m_stillFrames = -1;
};

} // namespace zelto
