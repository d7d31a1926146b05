#pragma once

#include <QObject>
#include <QVariant>

namespace zelto {

// Waits for one page, dialog or sheet of the navigator to go away and keeps what it was closed
// with. finished() comes on a later turn of the event loop than the page's destruction.
class NavigatorPageWatch : public QObject
{
    Q_OBJECT

public:
    explicit NavigatorPageWatch(QObject *page);

    QVariant result() const { return m_result; }
    void setResult(const QVariant &result) { m_result = result; }

signals:
    void finished();

private:
    QVariant m_result;
};

} // namespace zelto
