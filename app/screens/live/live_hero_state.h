#pragma once

#include "screens/banner/banner_state.h"
#include "sources/item.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zelto {

class AppState;
class ChannelListModel;

// The live tab's banner: one page per popular channel (those with a preview shot when at least
// two have one), at most six, with its now and next, turning every 8 s; the arrows step through
// the pages from the current watch button.
class LiveHeroState : public zelto::BannerState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the live tab")
    Q_PROPERTY(zelto::ChannelListModel *channels READ channels CONSTANT)

public:
    static constexpr int maxPages = 6;
    static constexpr int turnEveryMs = 8000;

    explicit LiveHeroState(QObject *parent = nullptr);

    ChannelListModel *channels() const { return m_channels; }
    int count() const override;

    // The popular channels, which the pages play within, and the state whose shots choose them.
    void setTop(const QList<Item> &top, AppState *state);

    // An arrow pressed on the current watch button; true when it turned the page.
    Q_INVOKABLE bool key(int key, bool autoRepeat, bool onWatch);
    Q_INVOKABLE void play(int page, QQuickItem *from);
    Q_INVOKABLE void openSheet(int page, QQuickItem *from);

protected:
    void onPageShown() override;

private:
    ChannelListModel *m_channels;
    QList<Item> m_all;
};

} // namespace zelto
