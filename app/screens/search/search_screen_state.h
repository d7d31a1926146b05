#pragma once

#include "screens/search/search_index.h"
#include "state/item_list_model.h"
#include "ui/root/app_state_reader.h"

#include <QList>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcorotask.h>

namespace zelto {

class Catalog;
class Timer;

// The search screen: it folds the line's whole catalogue into an index on a worker, kind by
// kind, and matches the text typed 220 ms after the last key. While the index is still being
// built and nothing local matches, the service's title search stands in.
// Opened by open(from) (the browse tab's search button); QML pushes SearchScreen.qml as it is.
class SearchScreenState : public zelto::AppStateReader, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(zelto::ItemListModel *results READ results CONSTANT)
    Q_PROPERTY(bool indexing READ indexing NOTIFY changed)
    // The text as last applied, trimmed.
    Q_PROPERTY(QString query READ query NOTIFY changed)
    // The query is long enough to search; the body stays empty otherwise.
    Q_PROPERTY(bool searching READ searching NOTIFY changed)

public:
    static constexpr int debounceMs = 220;
    static constexpr int shownCap = 150;

    explicit SearchScreenState(QObject *parent = nullptr);
    ~SearchScreenState() override;

    // Pushes the search screen on the navigator of from; completes when it closes.
    static QCoro::Task<void> open(QObject *from);

    ItemListModel *results() const { return m_results; }
    bool indexing() const { return m_indexing; }
    QString query() const { return m_query; }
    bool searching() const;
    // How many titles the index holds so far.
    int indexed() const { return m_index.size(); }

    void classBegin() override {}
    void componentComplete() override;

    // Every change of the field; the text is applied once typing pauses.
    Q_INVOKABLE void type(const QString &text);
    // A card's press: a channel plays at once, a title opens its detail screen.
    Q_INVOKABLE void press(int row);

signals:
    void changed();

protected:
    void stateChanged() override {}

private:
    QCoro::Task<void> buildIndex();
    QCoro::Task<void> indexKind(std::shared_ptr<Catalog> source, Kind kind);
    void apply();
    QCoro::Task<void> ask(QString text);
    bool childrenOnly() const;
    void showResults();
    QCoro::Task<void> play(Item channel);

    ItemListModel *m_results;
    SearchIndex m_index;
    QList<Item> m_serviceHits;
    bool m_indexing = true;
    QString m_query;
    QString m_typed;
    std::unique_ptr<Timer> m_debounce;
    int m_askSeq = 0;
};

} // namespace zelto
