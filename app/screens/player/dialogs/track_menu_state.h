#pragma once

#include "playback/engine.h"
#include "screens/player/dialogs/choice_list_model.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

// The track menu: the audio and subtitle tracks of the engine as they were when the menu
// opened, the playback speeds of a movie, and the viewer's choices. After a track choice it
// reads the tracks again, so the marks show what the engine actually selected.
class TrackMenuState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelto::Engine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    // As the player hands them over when the menu opens: maps of "id", "label" and "selected".
    Q_PROPERTY(QVariantList audio WRITE setAudio READ audioTracks NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList subtitles WRITE setSubtitles READ subtitleTracks NOTIFY tracksChanged)
    Q_PROPERTY(QString engineName READ engineName NOTIFY engineChanged)
    Q_PROPERTY(zelto::ChoiceListModel *audioChoices READ audioChoices CONSTANT)
    Q_PROPERTY(zelto::ChoiceListModel *subtitleChoices READ subtitleChoices CONSTANT)
    Q_PROPERTY(zelto::ChoiceListModel *speedChoices READ speedChoices CONSTANT)
    // The choice that takes the focus when the menu opens: the first selected track, audio
    // before subtitles; else the first audio track, else the first subtitle entry.
    Q_PROPERTY(bool focusOnAudio READ focusOnAudio NOTIFY tracksChanged)
    Q_PROPERTY(int focusIndex READ focusIndex NOTIFY tracksChanged)

public:
    static constexpr int reloadAfterMs = 250;
    static const QList<double> &speeds();
    // "normal" for 1.0, else the value with at least one decimal and "x": "0.75x", "2.0x".
    static QString speedLabel(double speed);

    explicit TrackMenuState(QObject *parent = nullptr);
    ~TrackMenuState() override;

    Engine *engine() const { return m_engine; }
    void setEngine(Engine *engine);
    QVariantList audioTracks() const { return m_audioGiven; }
    void setAudio(const QVariantList &tracks);
    QVariantList subtitleTracks() const { return m_subtitlesGiven; }
    void setSubtitles(const QVariantList &tracks);
    QString engineName() const { return m_engine ? m_engine->name() : QString(); }
    ChoiceListModel *audioChoices() { return &m_audioChoices; }
    ChoiceListModel *subtitleChoices() { return &m_subtitleChoices; }
    ChoiceListModel *speedChoices() { return &m_speedChoices; }
    bool focusOnAudio() const;
    int focusIndex() const;

    Q_INVOKABLE void chooseAudio(int index);
    Q_INVOKABLE void chooseSubtitle(int index);
    Q_INVOKABLE void chooseSpeed(int index);

signals:
    void engineChanged();
    void tracksChanged();

private:
    enum class Section { audio, subtitles };

    QCoro::Task<void> select(Section section, QString id);
    QCoro::Task<void> reload();
    void showTracks();
    void showSpeeds();

    QPointer<Engine> m_engine;
    QMetaObject::Connection m_engineConnection;
    QVariantList m_audioGiven;
    QVariantList m_subtitlesGiven;
    EngineTracks m_tracks;
    ChoiceListModel m_audioChoices;
    ChoiceListModel m_subtitleChoices;
    ChoiceListModel m_speedChoices;
};

} // namespace zelto
