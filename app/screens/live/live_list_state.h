#pragma once

#include "sources/category.h"
#include "sources/item.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppState;
class ChannelListModel;

// The full-page list of all live channels, of one category or of a given list, filtered by
// the text typed over the folded channel names, with the programme now running on each row
// shown and the way into multi-view.
class LiveListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the live tab")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    Q_PROPERTY(zelto::ChannelListModel *channels READ channels CONSTANT)
    // The loaded list holds two channels or more, whatever the filter lists.
    Q_PROPERTY(bool multiViewOffered READ multiViewOffered NOTIFY changed)
    // The filter lists at least one channel.
    Q_PROPERTY(bool multiViewEnabled READ multiViewEnabled NOTIFY changed)

public:
    // What the list shows: exactly items when given, else the category's channels, else all.
    struct Source {
        QString title;
        std::optional<Category> category;
        std::optional<QList<Item>> items;
    };

    LiveListState(Source source, AppState *state, QObject *parent = nullptr);

    QString title() const { return m_source.title; }
    bool loading() const { return m_loading; }
    bool error() const { return m_error; }
    ChannelListModel *channels() const { return m_channels; }
    bool multiViewOffered() const;
    bool multiViewEnabled() const;

    Q_INVOKABLE void load();
    // The filter's text, trimmed.
    Q_INVOKABLE void setQuery(const QString &text);
    Q_INVOKABLE void openMultiView(QQuickItem *from);

signals:
    void changed();

private:
    QCoro::Task<void> loadChannels();
    QCoro::Task<QList<Item>> channelsOfSource() const;
    QCoro::Task<void> indexNames(QList<Item> channels);

    Source m_source;
    QPointer<AppState> m_state;
    ChannelListModel *m_channels;
    bool m_loading = true;
    bool m_error = false;
};

} // namespace zelto
