#pragma once

#include <QPointer>
#include <QQuickItem>

namespace zelto {

class Navigator;

// Takes the back request while it is enabled and visible on the top page, before the
// navigator would close that page (the shell's own back handling, for instance).
class BackHandler : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BackHandler(QQuickItem *parent = nullptr);
    ~BackHandler() override;

signals:
    void back();

protected:
    void componentComplete() override;

private:
    QPointer<Navigator> m_navigator;
};

} // namespace zelto
