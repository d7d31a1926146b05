/*
 * Builds a fixed demo catalogue: live channels with show names, films, series with episodes,
 * category lists and avatar colours. content() builds it on the first call and returns the same
 * object after that. programmes() turns a channel's show list into a timetable of equal slots for
 * any time range.
 */
#include "demo_catalogue.h"

namespace zelto::demo {

namespace {

// Each channel's third value is one of the liveCategories ids. Its show list is cycled by
// programmes(), and its look holds a key, a colour and a label.
QList<DemoChannel> channels()
{
    return {
        {1,
         QStringLiteral("TR: Zelto Haber HD"),
         QStringLiteral("1"),
         QStringLiteral("haber.zelto"),
         {QStringLiteral("Sabah Haberleri"), QStringLiteral("Gün Ortası"), QStringLiteral("Ekonomi Saati"),
          QStringLiteral("Ana Haber")},
         {QStringLiteral("live-1"), QColor(0x1f, 0x6f, 0xeb), QStringLiteral("Zelto Haber")}},
        {2,
         QStringLiteral("TR: Zelto Spor FHD"),
         QStringLiteral("2"),
         QStringLiteral("spor.zelto"),
         {QStringLiteral("Maç Önü"), QStringLiteral("Canlı Maç"), QStringLiteral("Spor Gündemi")},
         {QStringLiteral("live-2"), QColor(0x2d, 0xa4, 0x4e), QStringLiteral("Zelto Spor")}},
        {3,
         QStringLiteral("Zelto Çocuk"),
         QStringLiteral("3"),
         QStringLiteral("cocuk.zelto"),
         {QStringLiteral("Çizgi Saati"), QStringLiteral("Masal Zamanı")},
         {QStringLiteral("live-3"), QColor(0xf0, 0x6a, 0x3e), QStringLiteral("Zelto Çocuk")}},
        {4,
         QStringLiteral("Zelto Müzik"),
         QStringLiteral("4"),
         QStringLiteral("muzik.zelto"),
         {QStringLiteral("Listeler"), QStringLiteral("Akustik"), QStringLiteral("Gece Müziği")},
         {QStringLiteral("live-4"), QColor(0xa3, 0x71, 0xf7), QStringLiteral("Zelto Müzik")}},
    };
}

// Each film's category value is one of the movieCategories ids, 10 to 12.
QList<DemoMovie> movies()
{
    return {
        {{101,
          QStringLiteral("Gece Treni"),
          QStringLiteral("10"),
          QStringLiteral("2019-03-08"),
          QStringLiteral("7.4"),
          QStringLiteral("Gerilim, Aksiyon"),
          QStringLiteral("Son trende bir yolcu kaybolur; makinist sabaha kadar onu bulmak zorundadır."),
          {QStringLiteral("movie-101"), QColor(0x8b, 0x1e, 0x3f), QStringLiteral("Gece Treni")}},
         QStringLiteral("Deniz Kaya, Ece Demir"),
         QStringLiteral("Mert Aydın")},
        {{102,
          QStringLiteral("Mavi Liman"),
          QStringLiteral("11"),
          QStringLiteral("2021-10-15"),
          QStringLiteral("6.8"),
          QStringLiteral("Dram"),
          QStringLiteral("Küçük bir liman kasabasında üç kuşak aynı evde bir yaz geçirir."),
          {QStringLiteral("movie-102"), QColor(0x0e, 0x6b, 0x8c), QStringLiteral("Mavi Liman")}},
         QStringLiteral("Selin Arslan, Can Yıldız"),
         QStringLiteral("Zeynep Koç")},
        {{103,
          QStringLiteral("Küçük Kaşif"),
          QStringLiteral("12"),
          QStringLiteral("2020-06-01"),
          QStringLiteral("7.9"),
          QStringLiteral("Aile, Animasyon"),
          QStringLiteral("Meraklı bir çocuk, bahçedeki gizli kapıdan geçer."),
          {QStringLiteral("movie-103"), QColor(0x5a, 0x8f, 0x29), QStringLiteral("Küçük Kaşif")}},
         QStringLiteral("Ada Şahin"),
         QStringLiteral("Emre Öz")},
    };
}

// The title and description come from the number, season and series name. For example,
// episode(1003, 2, 1, "Kayıp Şehir", c) gets the title "Bölüm 1", the label "Kayıp Şehir S2B1" and
// the key "episode-1003".
DemoEpisode episode(qint64 id, int season, int number, const QString &series, const QColor &colour)
{
    const QString label = QStringLiteral("%1 S%2B%3").arg(series).arg(season).arg(number);
    return {id,
            season,
            number,
            QStringLiteral("Bölüm %1").arg(number),
            QStringLiteral("%1, %2. sezonun %3. bölümü.").arg(series).arg(season).arg(number),
            {QStringLiteral("episode-%1").arg(id), colour, label}};
}

QList<DemoSeries> series()
{
    // Season two episodes of the first series use city.darker(130), so they look different from
    // season one.
    const QColor city(0x6e, 0x40, 0xc9);
    const QColor robots(0xd2, 0x99, 0x22);
    return {
        {{201,
          QStringLiteral("Kayıp Şehir"),
          QStringLiteral("20"),
          QStringLiteral("2022-01-20"),
          QStringLiteral("8.1"),
          QStringLiteral("Dram, Gizem"),
          QStringLiteral("Bir gece haritadan silinen bir şehrin izini süren iki gazeteci."),
          {QStringLiteral("series-201"), city, QStringLiteral("Kayıp Şehir")}},
         {episode(1001, 1, 1, QStringLiteral("Kayıp Şehir"), city),
          episode(1002, 1, 2, QStringLiteral("Kayıp Şehir"), city),
          episode(1003, 2, 1, QStringLiteral("Kayıp Şehir"), city.darker(130)),
          episode(1004, 2, 2, QStringLiteral("Kayıp Şehir"), city.darker(130))}},
        {{202,
          QStringLiteral("Minik Robotlar"),
          QStringLiteral("21"),
          QStringLiteral("2023-09-02"),
          QStringLiteral("7.2"),
          QStringLiteral("Animasyon"),
          QStringLiteral("Atölyede yaşayan robotlar her bölüm yeni bir şey öğrenir."),
          {QStringLiteral("series-202"), robots, QStringLiteral("Minik Robotlar")}},
         {episode(1005, 1, 1, QStringLiteral("Minik Robotlar"), robots),
          episode(1006, 1, 2, QStringLiteral("Minik Robotlar"), robots)}},
    };
}

DemoCatalogue make()
{
    DemoCatalogue catalogue;
    catalogue.liveCategories = {{QStringLiteral("1"), QStringLiteral("TR | Ulusal")},
                                {QStringLiteral("2"), QStringLiteral("TR | Spor")},
                                {QStringLiteral("3"), QStringLiteral("Çocuk")},
                                {QStringLiteral("4"), QStringLiteral("Müzik")}};
    catalogue.movieCategories = {{QStringLiteral("10"), QStringLiteral("Gerilim")},
                                 {QStringLiteral("11"), QStringLiteral("Dram")},
                                 {QStringLiteral("12"), QStringLiteral("Çocuk")}};
    catalogue.seriesCategories = {{QStringLiteral("20"), QStringLiteral("Yerli Dizi")},
                                  {QStringLiteral("21"), QStringLiteral("Çocuk Dizileri")}};
    catalogue.channels = channels();
    catalogue.movies = movies();
    catalogue.series = series();
    catalogue.avatars = {{QStringLiteral("p1"), QColor(0xff, 0xc2, 0x1a)},
                         {QStringLiteral("p2"), QColor(0xe5, 0x09, 0x14)},
                         {QStringLiteral("p3"), QColor(0x1e, 0x90, 0xff)},
                         {QStringLiteral("p4"), QColor(0x2d, 0xa4, 0x4e)}};
    return catalogue;
}

} // namespace

const DemoCatalogue &DemoCatalogue::content()
{
    // A function-local static is built once, on the first call, and that initialisation is
    // thread-safe in C++11; every later call returns the same object.
    static const DemoCatalogue catalogue = make();
    return catalogue;
}

QList<DemoProgramme> DemoCatalogue::programmes(const DemoChannel &channel, qint64 fromMs, qint64 toMs)
{
    QList<DemoProgramme> out;
    // Slots are multiples of programmeMs counted from 0. The first is the slot that contains
    // fromMs, and slots are added while their start is before toMs. With fromMs = 2.5 ×
    // programmeMs and toMs = 4 × programmeMs, slots 2 and 3 are produced, covering 2 to 4 ×
    // programmeMs.
    for (qint64 slot = fromMs / programmeMs; slot * programmeMs < toMs; ++slot) {
        // The show is chosen by slot number modulo the list length, so a given slot always gets
        // the same show on a channel. With three shows, slot 7 gets shows[1].
        const QString &show = channel.shows.at(slot % channel.shows.size());
        // The description joins the show name and the channel's look label; each entry spans
        // exactly one slot.
        out.append({show, QStringLiteral("%1, %2 ekranında.").arg(show, channel.look.label), slot * programmeMs,
                    (slot + 1) * programmeMs});
    }
    return out;
}

} // namespace zelto::demo
