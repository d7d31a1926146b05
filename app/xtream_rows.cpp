/*
 * Turns decoded Xtream Codes answers into the app's records. rows keeps only the object elements,
 * and every reader walks those rows, filling gaps with defaults such as the "mp4" extension. Items
 * whose id is not positive are dropped from every item list, and adult titles are filtered out in
 * items and, unless asked to show them, in allLive.
 */
#include "xtream_rows.h"

#include "catalog_filter.h"
#include "catalog_values.h"

#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>

namespace zelto {

namespace {

QString textOr(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

QString extOf(const ProviderValue &row)
{
    // A missing or empty container_extension plays as mp4.
    return textOr(_s(row["container_extension"]), QStringLiteral("mp4"));
}

// The first four characters of a date text ("2019-05-01" gives "2019", "99" gives "99").
QString yearText(const QString &released)
{
    // leftJustified pads short text so that left(4) has four characters to take; trimming removes
    // the padding again, and empty text gives "".
    return released.leftJustified(4, u' ').left(4).trimmed();
}

QString backdropOf(const ProviderValue &info)
{
    const ProviderValue backdrop = info["backdrop_path"];
    // An array gives its first image and an empty array gives ""; any other value is read as one
    // image.
    if (backdrop.isArray()) {
        const auto elements = backdrop.elements();
        return elements.isEmpty() ? QString() : _img(elements.first());
    }
    return _img(backdrop);
}

QDateTime localTime(const ProviderValue &seconds)
{
    // A missing or non-numeric timestamp becomes 0, the start of the epoch, and the result is in
    // local time.
    return QDateTime::fromSecsSinceEpoch(wholeNumber(_s(seconds)).value_or(0));
}

QList<Item> withPositiveIds(QList<Item> items)
{
    items.removeIf([](const Item &item) { return item.id <= 0; });
    return items;
}

} // namespace

QList<ProviderValue> XtreamRows::rows(const ProviderValue &answer)
{
    QList<ProviderValue> rows = answer.elements();
    // Non-object elements are dropped so that every reader can look up keys on each row.
    rows.removeIf([](const ProviderValue &row) { return !row.isObject(); });
    return rows;
}

QList<Category> XtreamRows::categories(const ProviderValue &answer)
{
    QList<Category> categories;
    for (const ProviderValue &row : rows(answer)) {
        Category category{_s(row["category_id"]), _s(row["category_name"])};
        // A category without a name is skipped; its id is kept as given, even when empty.
        if (!category.title.isEmpty())
            categories.append(std::move(category));
    }
    return categories;
}

Item XtreamRows::liveItem(const ProviderValue &row, const QString &category)
{
    // Live channels carry no rating or plot and always play as mp4.
    return Item{
        Kind::live, idOf(row["stream_id"]), _s(row["name"]), _img(row["stream_icon"]), {}, QStringLiteral("mp4"), {},
        category};
}

Item XtreamRows::movieItem(Kind kind, const ProviderValue &row, const QString &category)
{
    return Item{
        kind,    idOf(row["stream_id"]), _s(row["name"]), _img(row["stream_icon"]), _s(row["rating"]), extOf(row), {},
        category};
}

Item XtreamRows::seriesItem(const ProviderValue &row, const QString &category)
{
    return Item{Kind::series,      idOf(row["series_id"]), _s(row["name"]), _img(row["cover"]),
                _s(row["rating"]), QStringLiteral("mp4"),  _s(row["plot"]), category};
}

QList<Item> XtreamRows::items(Kind kind, const ProviderValue &answer, const QString &categoryId)
{
    QList<Item> items;
    for (const ProviderValue &row : rows(answer)) {
        // Live rows skip the adult check here; movies and series go through CatalogFilter together
        // with the row's is_adult flag.
        if (kind == Kind::live) {
            items.append(liveItem(row, categoryId));
            continue;
        }
        Item item = kind == Kind::movie ? movieItem(kind, row, categoryId) : seriesItem(row, categoryId);
        if (!CatalogFilter::isAdult(item, _s(row["is_adult"]) == QLatin1String("1")))
            items.append(std::move(item));
    }
    return withPositiveIds(std::move(items));
}

QList<Item> XtreamRows::allLive(const ProviderValue &answer, bool showAdult)
{
    const QList<ProviderValue> all = rows(answer);
    QList<Item> items;
    items.reserve(all.size());
    for (const ProviderValue &row : all) {
        Item item = liveItem(row, _s(row["category_id"]));
        if (item.id <= 0)
            continue;
        // When adults are hidden, a channel is dropped if its is_adult is "1" or if its name has
        // adult words.
        if (!showAdult && (_s(row["is_adult"]) == QLatin1String("1") || CatalogFilter::hasAdultWords(item.name)))
            continue;
        items.append(std::move(item));
    }
    return items;
}

QList<Item> XtreamRows::allOf(Kind kind, const ProviderValue &answer)
{
    QList<Item> items;
    for (const ProviderValue &row : rows(answer)) {
        // Each item takes its own row's category, and no adult filter applies here.
        const QString category = _s(row["category_id"]);
        items.append(kind == Kind::series ? seriesItem(row, category) : movieItem(kind, row, category));
    }
    return withPositiveIds(std::move(items));
}

Details XtreamRows::commonDetails(const ProviderValue &info, const QString &released)
{
    Details details;
    details.plot = _s(info["plot"]);
    details.genre = _s(info["genre"]);
    details.year = yearText(released);
    details.cast = _s(info["cast"]);
    details.director = _s(info["director"]);
    details.backdrop = backdropOf(info);
    details.trailer = _s(info["youtube_trailer"]);
    return details;
}

Details XtreamRows::movieDetails(const ProviderValue &answer)
{
    // Anything other than an object is replaced by an empty value before the fields are read.
    const ProviderValue info = answer["info"].isObject() ? answer["info"] : ProviderValue();
    // The release date comes from releasedate, or from release_date when that is empty; plot falls
    // back to description and cast to actors.
    Details details = commonDetails(info, textOr(_s(info["releasedate"]), _s(info["release_date"])));
    details.plot = textOr(details.plot, _s(info["description"]));
    details.cast = textOr(details.cast, _s(info["actors"]));
    details.duration = _s(info["duration"]);
    return details;
}

Details XtreamRows::seriesDetails(const ProviderValue &answer)
{
    const ProviderValue info = answer["info"].isObject() ? answer["info"] : ProviderValue();
    Details details = commonDetails(info, _s(info["releaseDate"]));
    const ProviderValue seasons = answer["episodes"];
    if (seasons.isObject()) {
        for (const auto &[key, season] : seasons.members())
            details.episodes.insert(key, episodes(season));
    }
    return details;
}

QList<Episode> XtreamRows::episodes(const ProviderValue &season)
{
    QList<Episode> episodes;
    for (const ProviderValue &row : rows(season)) {
        const ProviderValue info = row["info"];
        // The episode image is movie_image, or cover_big when movie_image is null.
        const ProviderValue image = info["movie_image"].isNull() ? info["cover_big"] : info["movie_image"];
        episodes.append(Episode{_s(row["id"]), _s(row["title"]), extOf(row), _img(image), _s(info["duration"]),
                                _s(info["plot"]), int(wholeNumber(_s(row["episode_num"])).value_or(0))});
    }
    // A stable sort by number: episodes without a number sort first as 0, and equal numbers keep
    // the answer's order.
    std::stable_sort(episodes.begin(), episodes.end(),
                     [](const Episode &a, const Episode &b) { return a.num < b.num; });
    return episodes;
}

QList<Programme> XtreamRows::programmes(const ProviderValue &answer)
{
    QList<Programme> programmes;
    const ProviderValue listings = answer["epg_listings"];
    // Without an epg_listings array there is no guide.
    if (!listings.isArray())
        return programmes;
    for (const ProviderValue &row : rows(listings)) {
        programmes.append(Programme{guideText(_s(row["title"])), guideText(_s(row["description"])),
                                    localTime(row["start_timestamp"]), localTime(row["stop_timestamp"])});
    }
    return programmes;
}

QString XtreamRows::guideText(const QString &text)
{
    // Both base64 alphabets are accepted by mapping "-" and "_" onto "+" and "/"; characters
    // outside Latin-1 become "?", which makes decoding fail.
    QByteArray standard = text.toLatin1();
    standard.replace('-', '+').replace('_', '/');
    const auto decoded = QByteArray::fromBase64Encoding(standard, QByteArray::AbortOnBase64DecodingErrors);
    // Text that is not base64 is returned unchanged.
    if (!decoded)
        return text;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decodedText = utf8(*decoded);
    // Decoded bytes that are not valid UTF-8 also give back the text as received.
    return utf8.hasError() ? text : decodedText;
}

QVariantMap XtreamRows::lineStatus(const ProviderValue &answer, int status)
{
    const ProviderValue user = answer["user_info"];
    if (!user.isObject())
        return {{"status", "Unknown"}, {"error", QStringLiteral("HTTP %1").arg(status)}};
    // Any auth other than "1" reports an invalid line with no other fields.
    if (_s(user["auth"]) != QLatin1String("1"))
        return {{"status", "Invalid"}};
    const auto number = [&](std::string_view key) {
        const auto value = wholeNumber(_s(user[key]));
        // A count or expiry that is not a whole number comes out as an empty QVariant.
        return value ? QVariant(*value) : QVariant();
    };
    const ProviderValue state = user["status"];
    // A null status reads as "Unknown"; any other value is passed on as text.
    return {{"status", state.isNull() ? QStringLiteral("Unknown") : _s(state)},
            {"max_connections", number("max_connections")},
            {"exp_date", number("exp_date")}};
}

} // namespace zelto
