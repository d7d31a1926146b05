#pragma once

#include "sources/catalog_filter.h"
#include "sources/category.h"
#include "sources/details.h"
#include "sources/item.h"
#include "sources/json/provider_value.h"
#include "sources/programme.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace zelto {

// How the answers of an Xtream Codes panel become catalogue records. Rows are visited where
// they lie in the answer: one of millions of tiny values costs no list of its length. The lists
// of a large answer are read in runs by several background workers at once.
class XtreamRows
{
public:
    // Categories with a title, before the category filters.
    static QList<Category> categories(const ProviderValue &answer);
    // The items of one category; movies and series that adult hides are left out.
    static QList<Item> items(Kind kind, const ProviderValue &answer, const QString &categoryId,
                             const CatalogFilter::AdultFilter &adult = CatalogFilter::adultFilter());
    // Every live channel; rows marked adult or with adult words only while showAdult.
    static QList<Item> allLive(const ProviderValue &answer, bool showAdult);
    // Every item of a kind, unfiltered.
    static QList<Item> allOf(Kind kind, const ProviderValue &answer);
    static Details movieDetails(const ProviderValue &answer);
    static Details seriesDetails(const ProviderValue &answer);
    static QList<Programme> programmes(const ProviderValue &answer);
    // The line state of an account answer made with the given HTTP status.
    static QVariantMap lineStatus(const ProviderValue &answer, int status);

    // A short-guide text: Base64 (either alphabet) when it decodes to valid UTF-8, else as given.
    static QString guideText(const QString &text);

private:
    static Item movieItem(Kind kind, const ProviderValue &row, const QString &category);
    static Item seriesItem(const ProviderValue &row, const QString &category);
    static QList<Episode> episodes(const ProviderValue &season);
    static Details commonDetails(const ProviderValue &info, const QString &released);
};

} // namespace zelto
