/*
 * Derives a poster's texts on each read from the name and rating it holds. Both setters emit the
 * one changed signal that every derived property notifies with, so nothing is cached.
 */
#include "ui/widgets/poster_labels.h"

#include "sources/catalog_names.h"

#include <QTextBoundaryFinder>

namespace zelto {

PosterLabels::PosterLabels(QObject *parent) : QObject(parent) {}

void PosterLabels::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void PosterLabels::setRating(const QString &rating)
{
    if (m_rating == rating)
        return;
    m_rating = rating;
    emit changed();
}

QString PosterLabels::title() const
{
    return cleanName(m_name);
}

QString PosterLabels::monogram() const
{
    return firstGrapheme(title());
}

QString PosterLabels::ratingText() const
{
    return zelto::ratingText(m_rating).value_or(QString());
}

QString PosterLabels::year() const
{
    return yearOf(m_name).value_or(QString());
}

QString PosterLabels::firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The first boundary ends the first grapheme cluster, so a letter with a combining accent
    // keeps both code units; a result of 0 or less, as with empty text, gives "".
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? text.left(end) : QString();
}

} // namespace zelto
