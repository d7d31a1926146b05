#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// The texts of a poster tile, made from the item's name and rating as the provider gave them:
// the cleaned title, its first character (one grapheme cluster) as the monogram, the rating
// badge text and the year in the name ("" when there is none).
class PosterLabels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString rating READ rating WRITE setRating NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString monogram READ monogram NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString year READ year NOTIFY changed)

public:
    explicit PosterLabels(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString rating() const { return m_rating; }
    void setRating(const QString &rating);

    QString title() const;
    QString monogram() const;
    QString ratingText() const;
    QString year() const;

    static QString firstGrapheme(const QString &text);

signals:
    void changed();

private:
    QString m_name;
    QString m_rating;
};

} // namespace zelto
