/*
 * Turns the parsed answers of an Xtream Codes panel into catalogue records: categories, items,
 * details with episodes, guide programmes and the line status. Item lists go through readObjects,
 * and each run of rows builds its own list and its own LiveRow reader. Rows are dropped as they
 * come when their id is not positive or, where a filter applies, when they are adult. Fields that
 * are missing or empty fall back to fixed values, such as "mp4" for the extension.
 */
#include "sources/xtream/xtream_rows.h"

#include "sources/catalog_filter.h"
#include "sources/values.h"

#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace zelto {

namespace {

QString textOr(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

QString extOf(const ProviderValue &row)
{
    return textOr(s(row["container_extension"]), QStringLiteral("mp4"));
}

// The first four characters of a date text ("2019-05-01" gives "2019", "99" gives "99").
QString yearText(const QString &released)
{
    // The text is padded with spaces to four characters, so left(4) always has four, and trimmed()
    // then removes the padding again. An empty date gives an empty year.
    return released.leftJustified(4, u' ').left(4).trimmed();
}

QString backdropOf(const ProviderValue &info)
{
    // The backdrop may be a single value or an array. For an array only its first element is used,
    // and an empty array gives an empty text.
    const ProviderValue backdrop = info["backdrop_path"];
    if (backdrop.isArray()) {
        const auto elements = backdrop.elements();
        return elements.isEmpty() ? QString() : img(elements.first());
    }
    return img(backdrop);
}

QDateTime localTime(const ProviderValue &seconds)
{
    // A missing or non-numeric timestamp reads as 0, which is the epoch itself.
    return QDateTime::fromSecsSinceEpoch(wholeNumber(s(seconds)).value_or(0));
}

// The members of a live row that the catalogue reads, found in one pass over the row. One
// reader serves all rows of an answer.
class LiveRow
{
public:
    // The order of Field must match the order of keys, since operator[] indexes m_fields by Field.
    // fieldCount sizes both arrays.
    enum Field { streamId, name, icon, category, adult, fieldCount };

    void read(const ProviderValue &row)
    {
        static constexpr std::array<std::string_view, fieldCount> keys{"stream_id", "name", "stream_icon",
                                                                       "category_id", "is_adult"};
        row.lookup(keys, m_fields);
    }
    const ProviderValue &operator[](Field field) const { return m_fields[field]; }

    Item item(const QString &category) const
    {
        // A live item always gets "mp4", with no rating and no plot.
        return Item{
            Kind::live, idOf(m_fields[streamId]), s(m_fields[name]), img(m_fields[icon]), {}, QStringLiteral("mp4"), {},
            category};
    }

private:
    std::array<ProviderValue, fieldCount> m_fields;
};

// Texts that repeat across the rows of one answer (category ids) share one QString.
class SharedTexts
{
public:
    QString text(const ProviderValue &value)
    {
        const std::string_view utf8 = value.utf8();
        // Empty texts are not cached, so they cost no map entry.
        if (utf8.empty())
            return s(value);
        // The transparent Hash and std::equal_to<> let find() take the string_view as it is. A
        // string is built only on a miss.
        auto found = m_texts.find(utf8);
        if (found == m_texts.end())
            found = m_texts.emplace(std::string(utf8), value.string()).first;
        return found->second;
    }

private:
    // Keyed by copies: a large answer's rows lie in documents that later rows reuse.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

// Items without a positive id are none: they are left out as they come, not kept until the end.
void appendWithId(QList<Item> &items, Item item)
{
    if (item.id > 0)
        items.append(std::move(item));
}

} // namespace

QList<Category> XtreamRows::categories(const ProviderValue &answer)
{
    QList<Category> categories;
    // A row with a title but an empty category_id is still kept.
    answer.forEachObject([&](const ProviderValue &row) {
        Category category{s(row["category_id"]), s(row["category_name"])};
        if (!category.title.isEmpty())
            categories.append(std::move(category));
    });
    return categories;
}

Item XtreamRows::movieItem(Kind kind, const ProviderValue &row, const QString &category)
{
    return Item{
        kind,    idOf(row["stream_id"]), s(row["name"]), img(row["stream_icon"]), s(row["rating"]), extOf(row), {},
        category};
}

Item XtreamRows::seriesItem(const ProviderValue &row, const QString &category)
{
    return Item{Kind::series,     idOf(row["series_id"]), s(row["name"]), img(row["cover"]),
                s(row["rating"]), QStringLiteral("mp4"),  s(row["plot"]), category};
}

QList<Item> XtreamRows::items(Kind kind, const ProviderValue &answer, const QString &categoryId,
                              const CatalogFilter::AdultFilter &adult)
{
    return answer.readObjects<Item>([&](const ProviderRows &rows) {
        QList<Item> items;
        LiveRow live;
        rows.forEachObject([&](const ProviderValue &row) {
            // Live rows skip the adult filter here; only movies and series go through adult.hides.
            if (kind == Kind::live) {
                live.read(row);
                appendWithId(items, live.item(categoryId));
                return;
            }
            Item item = kind == Kind::movie ? movieItem(kind, row, categoryId) : seriesItem(row, categoryId);
            // Only an is_adult text of exactly "1" marks the row as adult for the filter.
            if (!adult.hides(item, s(row["is_adult"]) == QLatin1String("1")))
                appendWithId(items, std::move(item));
        });
        return items;
    });
}

QList<Item> XtreamRows::allLive(const ProviderValue &answer, bool showAdult)
{
    return answer.readObjects<Item>([showAdult](const ProviderRows &rows) {
        // Not reserved by the run's length: rows that make no item would cost a list of items.
        QList<Item> items;
        LiveRow live;
        SharedTexts categories;
        rows.forEachObject([&](const ProviderValue &row) {
            live.read(row);
            Item item = live.item(categories.text(live[LiveRow::category]));
            // The id is tested before the adult test, so rows without an id cost no word search of
            // their names.
            if (item.id <= 0)
                return;
            if (!showAdult &&
                (s(live[LiveRow::adult]) == QLatin1String("1") || CatalogFilter::hasAdultWords(item.name)))
                return;
            items.append(std::move(item));
        });
        return items;
    });
}

QList<Item> XtreamRows::allOf(Kind kind, const ProviderValue &answer)
{
    return answer.readObjects<Item>([kind](const ProviderRows &rows) {
        QList<Item> items;
        rows.forEachObject([&](const ProviderValue &row) {
            // Unlike items(), each item takes its category from its own row. Any kind but series
            // goes through movieItem, which keeps the kind as given.
            const QString category = s(row["category_id"]);
            appendWithId(items, kind == Kind::series ? seriesItem(row, category) : movieItem(kind, row, category));
        });
        return items;
    });
}

Details XtreamRows::commonDetails(const ProviderValue &info, const QString &released)
{
    Details details;
    details.plot = s(info["plot"]);
    details.genre = s(info["genre"]);
    details.year = yearText(released);
    details.cast = s(info["cast"]);
    details.director = s(info["director"]);
    details.backdrop = backdropOf(info);
    details.trailer = s(info["youtube_trailer"]);
    return details;
}

Details XtreamRows::movieDetails(const ProviderValue &answer)
{
    // When "info" is not an object, the lookups below run on an empty value instead.
    const ProviderValue info = answer["info"].isObject() ? answer["info"] : ProviderValue();
    // "releasedate" is preferred, and "release_date" is used only when the first is empty.
    Details details = commonDetails(info, textOr(s(info["releasedate"]), s(info["release_date"])));
    // The plot falls back to "description" and the cast to "actors", each only when the first text
    // is empty.
    details.plot = textOr(details.plot, s(info["description"]));
    details.cast = textOr(details.cast, s(info["actors"]));
    details.duration = s(info["duration"]);
    return details;
}

Details XtreamRows::seriesDetails(const ProviderValue &answer)
{
    const ProviderValue info = answer["info"].isObject() ? answer["info"] : ProviderValue();
    Details details = commonDetails(info, s(info["releaseDate"]));
    const ProviderValue seasons = answer["episodes"];
    if (seasons.isObject()) {
        // Each member key of "episodes" names a season and maps to that season's sorted episodes.
        for (const auto &[key, season] : seasons.members())
            details.episodes.insert(key, episodes(season));
    }
    return details;
}

QList<Episode> XtreamRows::episodes(const ProviderValue &season)
{
    QList<Episode> episodes;
    season.forEachObject([&](const ProviderValue &row) {
        const ProviderValue info = row["info"];
        // A movie_image that is present but empty is not null, so it is kept rather than replaced
        // by cover_big.
        const ProviderValue image = info["movie_image"].isNull() ? info["cover_big"] : info["movie_image"];
        episodes.append(Episode{s(row["id"]), s(row["title"]), extOf(row), img(image), s(info["duration"]),
                                s(info["plot"]), int(wholeNumber(s(row["episode_num"])).value_or(0))});
    });
    // The stable sort keeps answer order among equal numbers, such as episodes whose missing
    // episode_num read as 0.
    std::stable_sort(episodes.begin(), episodes.end(),
                     [](const Episode &a, const Episode &b) { return a.num < b.num; });
    return episodes;
}

QList<Programme> XtreamRows::programmes(const ProviderValue &answer)
{
    QList<Programme> programmes;
    const ProviderValue listings = answer["epg_listings"];
    // A missing or non-array "epg_listings" gives an empty list.
    if (!listings.isArray())
        return programmes;
    listings.forEachObject([&](const ProviderValue &row) {
        programmes.append(Programme{guideText(s(row["title"])), guideText(s(row["description"])),
                                    localTime(row["start_timestamp"]), localTime(row["stop_timestamp"])});
    });
    return programmes;
}

QString XtreamRows::guideText(const QString &text)
{
    QByteArray standard = text.toLatin1();
    // The URL-safe alphabet is mapped onto the standard one, so "-" and "_" decode as "+" and "/".
    standard.replace('-', '+').replace('_', '/');
    const auto decoded = QByteArray::fromBase64Encoding(standard, QByteArray::AbortOnBase64DecodingErrors);
    // With AbortOnBase64DecodingErrors a character outside the alphabet fails the decoding, and
    // the text is returned as given. A plain title may still decode: "News" gives the bytes 0x35
    // 0xEC 0x2C, which are not valid UTF-8, so it stays as given.
    if (!decoded)
        return text;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decodedText = utf8(*decoded);
    // hasError() reports any invalid UTF-8 sequence met while decoding, and the original text is
    // then kept.
    return utf8.hasError() ? text : decodedText;
}

QVariantMap XtreamRows::lineStatus(const ProviderValue &answer, int status)
{
    const ProviderValue user = answer["user_info"];
    // Without a user_info object, the HTTP status is reported as the error.
    if (!user.isObject())
        return {{"status", "Unknown"}, {"error", QStringLiteral("HTTP %1").arg(status)}};
    // Only an auth text of exactly "1" counts as a valid line.
    if (s(user["auth"]) != QLatin1String("1"))
        return {{"status", "Invalid"}};
    const auto number = [&](std::string_view key) {
        // A missing or non-numeric value gives an invalid QVariant rather than 0.
        const auto value = wholeNumber(s(user[key]));
        return value ? QVariant(*value) : QVariant();
    };
    const ProviderValue state = user["status"];
    // A status that is present but empty is passed on as empty; only a null one becomes "Unknown".
    return {{"status", state.isNull() ? QStringLiteral("Unknown") : s(state)},
            {"max_connections", number("max_connections")},
            {"exp_date", number("exp_date")}};
}

} // namespace zelto
