#pragma once

#include "sources/category.h"
#include "sources/item.h"
#include "support/list_model.h"

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppState;
class ChannelListModel;

// The live tab's category rows, one per visible live category. A row is filled with its
// category's first channels when a view first builds it; a reload replaces every row by an
// unfilled one. The chips read the same rows. The base is named in full, so that QML finds it.
class LiveRowsModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the live tab")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        CategoryIdRole,
        LoadedRole, // its channels have arrived
        EmptyRole,  // they arrived and there are none, or they could not be listed
        ChannelsRole,
    };

    // Channels a row shows; its "all" opens the whole category.
    static constexpr int rowCap = 40;

    explicit LiveRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const Category &categoryAt(int row) const { return m_rows.at(row).category; }
    void setCategories(const QList<Category> &categories);
    // The rows' channels follow this state's changes.
    void follow(AppState *state);

    // Asks the current content source for the row's channels, once.
    Q_INVOKABLE void fill(int row);

private:
    struct Row {
        Category category;
        std::optional<QList<Item>> items;
        bool loading = false;
        ChannelListModel *channels = nullptr;
    };

    QCoro::Task<void> load(int row, quint64 generation);

    QList<Row> m_rows;
    // Grows with every set of rows: an answer for rows that were replaced is dropped.
    quint64 m_generation = 0;
    QPointer<AppState> m_state;
};

} // namespace zelto
