#pragma once

#include "sources/category.h"
#include "sources/item.h"
#include "state/item_list_model.h"
#include "ui/root/app_state_reader.h"

#include <QList>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

// Every title of one movie or series category at once, with a filter over the cleaned names.
// Opened by open(from, kind, category) (a browse row's "all" button and a category chip); QML
// pushes CategoryGridScreen.qml with kind (0 live, 1 movie, 2 series), categoryId and
// categoryTitle.
class CategoryGridState : public zelto::AppStateReader, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY changed)
    Q_PROPERTY(zelto::ItemListModel *titles READ titles CONSTANT)
    // None are there yet: the first answer, or a retry, is awaited.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
    explicit CategoryGridState(QObject *parent = nullptr);

    // Pushes the grid of the category on the navigator of from; completes when it closes.
    static QCoro::Task<void> open(QObject *from, Kind kind, Category category);

    int kind() const { return int(m_kind); }
    void setKind(int kind);
    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString &id);
    ItemListModel *titles() const { return m_titles; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void load();
    // Every change of the filter field.
    Q_INVOKABLE void setQuery(const QString &text);
    // A card's press opens the title's detail screen.
    Q_INVOKABLE void press(int row);

signals:
    void changed();

protected:
    void stateChanged() override {}

private:
    QCoro::Task<void> fetch(quint64 generation);
    void filter();

    ItemListModel *m_titles;
    Kind m_kind = Kind::movie;
    QString m_categoryId;
    QList<Item> m_items;
    QStringList m_names; // the items' cleaned names in lower case
    QString m_query;
    bool m_loading = true;
    bool m_failed = false;
    // Grows with every load: an older answer is not shown.
    quint64 m_generation = 0;
};

} // namespace zelto
