#pragma once

#include "sources/category.h"
#include "sources/item.h"
#include "state/item_list_model.h"
#include "support/list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace zelto {

// The browse tab's category rows in display order: one per visible category, each with its
// posters as a model of its own (the first 30 titles once loaded, none before). A row is
// loaded once, when it is first built, or with the banner's picks.
class BrowseRowsModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by the screen logic that shows it")

public:
    static constexpr int postersShown = 30;

    enum Role {
        TitleRole = Qt::UserRole + 1, // the category's title
        HeadingRole,                  // on home the title with the kind: "Drama · Movie"
        KindRole,
        LoadedRole,
        PostersRole,
    };

    struct Row {
        Kind kind = Kind::movie;
        Category category;
    };

    explicit BrowseRowsModel(QObject *parent = nullptr);
    ~BrowseRowsModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setHome(bool home) { m_home = home; }
    // The rows, the first of them loaded already with the titles given.
    void setRows(const QList<Row> &rows, const QList<QList<Item>> &loadedFirst);
    const Row &rowAt(int row) const { return m_rows.at(row).row; }
    // The titles of a loaded row, up to the posters shown; empty before.
    const QList<Item> &itemsAt(int row) const { return m_rows.at(row).items; }
    bool loaded(int row) const { return m_rows.at(row).loaded; }
    // Marks the row's load as started; false when it had started before.
    bool startLoad(int row);
    // Gives a row its titles, with each poster's progress as progressOf tells.
    void setItems(int row, const QList<Item> &items);
    // The posters' progress, after the viewer's data changed.
    void refreshProgress();
    void setProgressOf(std::function<std::optional<double>(const Item &)> progressOf)
    {
        m_progressOf = std::move(progressOf);
    }

private:
    struct Entry {
        Row row;
        ItemListModel *posters = nullptr;
        QList<Item> items;
        bool started = false;
        bool loaded = false;
    };

    void fillPosters(const Entry &entry) const;
    void relabel();

    QList<Entry> m_rows;
    std::function<std::optional<double>(const Item &)> m_progressOf;
    bool m_home = false;
};

} // namespace zelto
