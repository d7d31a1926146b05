#pragma once

#include <QQuickItem>

class QKeyEvent;

namespace zelto {

// Wraps one focusable control: OK fires press on release and longPress once per hold, Info
// and Menu fire longPress at once ("long" is reserved in QML). Only the control directly
// inside the wrapper triggers it, never one nested deeper inside another control; the control
// handles pointer taps itself. Sized by its content.
class TvPress : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TvPress(QQuickItem *parent = nullptr);

signals:
    void press();
    void longPress();

protected:
    void componentComplete() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    enum class Fire { nothing, press, longPress };

    void handleKey(QKeyEvent *event);
    bool concernsThis() const;
    bool handle(const QKeyEvent &event, Fire &fire);

    bool m_armed = false;
    bool m_longFired = false;
};

} // namespace zelto
