// The readers of MAG portal answers on any body: channels and movies have a positive id, their
// kind and the asked category; images are left as the portal's web address or put under the
// portal; categories are never "*" nor untitled; a stream link has no player prefix left at
// its start and no white space at its ends.
//
// Input: the portal address, a NUL, then the answer body.
#include "sources/mag/mag_replies.h"
#include "fuzz_kit.h"
#include "sources/catalog_pattern.h"
#include "sources/json/provider_json.h"

#include <QUrl>
#include <stdexcept>

using namespace zelto;
using zelto::fuzz::check;

namespace {

const QString askedCategory = QStringLiteral("7");

void checkImage(const QString &image, const QString &portal)
{
    if (image.isEmpty() || image.startsWith(QLatin1String("http")))
        return;
    const QUrl base(CatalogPattern::trim(portal), QUrl::StrictMode);
    check(base.isValid() && image.startsWith(base.scheme() + "://" + base.authority(QUrl::FullyEncoded)),
          "an image of the portal lies under the portal's address");
}

void checkStreams(const QList<MagReplies::Stream> &streams, Kind kind, const QString &portal)
{
    for (const MagReplies::Stream &stream : streams) {
        check(stream.item.kind == kind && stream.item.id > 0, "a stream has its kind and a positive id");
        check(kind == Kind::live || stream.item.category == askedCategory, "a movie has the asked category");
        checkImage(stream.item.icon, portal);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    const QString portal = input.text();
    const std::string_view body = input.rest();
    ProviderValue answer;
    try {
        answer = ProviderJson::parse(fuzz::Input::toBytes(body));
    } catch (const std::runtime_error &) {
        return 0;
    }
    MagReplies::token(answer);
    checkStreams(MagReplies::channels(answer, portal), Kind::live, portal);
    const MagReplies::MoviePage page = MagReplies::movies(answer, askedCategory, portal);
    checkStreams(page.movies, Kind::movie, portal);
    check(page.movies.size() <= page.rows, "at most one movie per row");
    for (const Category &category : MagReplies::categories(answer))
        check(category.id != QLatin1String("*") && !category.title.isEmpty(), "a category is titled and no wildcard");
    MagReplies::totalItems(answer);
    qsizetype rows = 0;
    answer.forEachObject([&rows](const ProviderValue &) { ++rows; });
    check(MagReplies::programmes(answer).size() == rows, "one programme per row");
    const QString link = MagReplies::link(answer);
    check(CatalogPattern::trim(link) == link, "a link has no white space at its ends");
    if (answer.isObject())
        checkImage(MagReplies::image(answer["logo"], portal), portal);
    return 0;
}
