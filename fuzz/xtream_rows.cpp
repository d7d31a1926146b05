// The readers of Xtream Codes answers on any body: items always have a positive id, their kind,
// the asked category and an extension; categories have titles; seasons are in episode order;
// addresses are web addresses or empty; guide texts in Base64 read back as the text.
#include "sources/xtream/xtream_rows.h"
#include "fuzz_kit.h"
#include "sources/json/provider_json.h"
#include "sources/values.h"

#include <stdexcept>

using namespace zelto;
using zelto::fuzz::check;

namespace {

// The category asked for; an item read by category must carry exactly this id.
const QString askedCategory = QStringLiteral("5");

bool isImage(const QString &address)
{
    return address.isEmpty() || address.startsWith(QLatin1String("http://")) ||
           address.startsWith(QLatin1String("https://"));
}

// A null category means no category is asked, as for allOf and allLive, so only kind, id,
// extension and image are checked.
void checkItems(const QList<Item> &items, Kind kind, const QString *category)
{
    for (const Item &item : items) {
        check(item.kind == kind && item.id > 0, "an item has its kind and a positive id");
        check(!category || item.category == *category, "an item has the asked category");
        check(!item.ext.isEmpty() && isImage(item.icon), "an item has an extension and a web image");
    }
}

void checkDetails(const Details &details, bool series)
{
    check(isImage(details.backdrop), "a backdrop is a web address");
    // The year must be trimmed and at most four characters; " 2024" fails on both counts, while
    // "202" passes.
    check(details.year.size() <= 4 && details.year == details.year.trimmed(), "a year is four characters at most");
    check(series || details.episodes.isEmpty(), "a movie has no episodes");
    for (const QList<Episode> &season : details.episodes) {
        for (qsizetype i = 0; i < season.size(); ++i) {
            // Episode numbers may repeat but never go down within a season.
            check(i == 0 || season[i - 1].num <= season[i].num, "a season is in episode order");
            check(!season[i].ext.isEmpty() && isImage(season[i].image), "an episode has an extension and a web image");
        }
    }
}

// The answer's title serves as arbitrary text to encode; empty titles, and titles whose UTF-8 does
// not read back as the same text (lone surrogates), are skipped because no Base64 of them could
// decode to them.
void checkGuideText(const ProviderValue &answer)
{
    const QString text = s(answer["title"]);
    if (text.isEmpty() || QString::fromUtf8(text.toUtf8()) != text)
        return;
    check(XtreamRows::guideText(QString::fromLatin1(text.toUtf8().toBase64())) == text, "Base64 reads back");
    // The URL-safe alphabet uses "-" and "_" in place of "+" and "/", and guideText must decode
    // both forms.
    const QByteArray urlSafe = text.toUtf8().toBase64(QByteArray::Base64UrlEncoding);
    check(XtreamRows::guideText(QString::fromLatin1(urlSafe)) == text, "URL-safe Base64 reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ProviderValue answer;
    try {
        // A body the decoder refuses ends the run; only decoded answers reach the readers.
        answer = ProviderJson::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const std::runtime_error &) {
        return 0;
    }
    for (const Category &category : XtreamRows::categories(answer))
        check(!category.title.isEmpty(), "a category has a title");
    // Each kind is read both by the asked category and whole, and both lists must hold only items
    // of that kind.
    for (const Kind kind : {Kind::live, Kind::movie, Kind::series}) {
        checkItems(XtreamRows::items(kind, answer, askedCategory), kind, &askedCategory);
        checkItems(XtreamRows::allOf(kind, answer), kind, nullptr);
    }
    // With true every channel is returned; with false some may be hidden, so the second list can
    // never be longer.
    const QList<Item> everyChannel = XtreamRows::allLive(answer, true);
    const QList<Item> shown = XtreamRows::allLive(answer, false);
    checkItems(everyChannel, Kind::live, nullptr);
    check(shown.size() <= everyChannel.size(), "hiding adult channels never adds any");
    checkDetails(XtreamRows::movieDetails(answer), false);
    checkDetails(XtreamRows::seriesDetails(answer), true);
    // Each listing under "epg_listings" yields at most one programme, so listings that fail to
    // read are dropped, not split.
    check(XtreamRows::programmes(answer).size() <= answer["epg_listings"].size(), "one programme per listing");
    check(XtreamRows::lineStatus(answer, 200).contains(QStringLiteral("status")), "a line state has a status");
    checkGuideText(answer);
    return 0;
}
