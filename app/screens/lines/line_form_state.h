#pragma once

#include "service/records/subscription.h"
#include "ui/root/app_state_reader.h"

#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// What the viewer typed into the line form.
struct LineFormFields {
    QString kind = QStringLiteral("xtream");
    QString label;
    QString server; // the panel, playlist or portal
    QString username;
    QString password;
    QString mac = QStringLiteral("00:1A:79:");
    QString epg;
};

// The logic of the line form: adds a line of the viewer's own, edits one (its kind fixed, its
// stored password never shown), or, in the guest variant, starts guest mode with a first line.
// An Xtream line is tried with its panel before it is saved; after a refusal the next save
// goes without the test. Nothing the viewer types is logged.
// The base is named in full: QML's type registration finds it only so.
class LineFormState : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool guest READ guest WRITE setGuest NOTIFY setupChanged)
    // The id of the line to edit, 0 for a new line; read once, when the form is made. An int,
    // as QML numbers its lines.
    Q_PROPERTY(int lineId READ lineId WRITE setLineId NOTIFY setupChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY setupChanged)
    // The kinds the form offers: all three for a new line, the line's own when editing.
    Q_PROPERTY(QStringList kinds READ kinds NOTIFY setupChanged)
    // The page the form is shown on, closed after a save.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY setupChanged)
    Q_PROPERTY(QString kind READ kind WRITE chooseKind NOTIFY kindChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY textsChanged)
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY textsChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY textsChanged)
    Q_PROPERTY(QString mac READ mac WRITE setMac NOTIFY textsChanged)
    Q_PROPERTY(QString epg READ epg WRITE setEpg NOTIFY textsChanged)
    Q_PROPERTY(bool obscure READ obscure WRITE setObscure NOTIFY obscureChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY progressChanged)
    Q_PROPERTY(bool testFailed READ testFailed NOTIFY progressChanged)
    Q_PROPERTY(QString error READ error NOTIFY progressChanged)

public:
    static constexpr int noticeMs = 4000;

    explicit LineFormState(QObject *parent = nullptr);

    // The translation key of the first rule the fields break, in the order the form shows
    // them; empty when they keep them all.
    static QString brokenRule(const LineFormFields &fields, bool editing);
    // The fields as the application state takes them: every key, whatever the kind.
    static QJsonObject fieldsMap(const LineFormFields &fields);
    // What a panel's answer to the credential test says to the viewer; empty when it accepted.
    static QString testMessage(const std::optional<QString> &verdict);

    bool guest() const { return m_guest; }
    void setGuest(bool guest);
    int lineId() const { return int(m_line ? m_line->id : m_lineId); }
    void setLineId(int id);
    bool editing() const { return m_line.has_value(); }
    QStringList kinds() const;
    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    const QString &kind() const { return m_fields.kind; }
    void chooseKind(const QString &kind);
    const QString &label() const { return m_fields.label; }
    void setLabel(const QString &text) { setText(m_fields.label, text); }
    const QString &server() const { return m_fields.server; }
    void setServer(const QString &text) { setText(m_fields.server, text); }
    const QString &username() const { return m_fields.username; }
    void setUsername(const QString &text) { setText(m_fields.username, text); }
    const QString &password() const { return m_fields.password; }
    void setPassword(const QString &text) { setText(m_fields.password, text); }
    const QString &mac() const { return m_fields.mac; }
    void setMac(const QString &text) { setText(m_fields.mac, text); }
    const QString &epg() const { return m_fields.epg; }
    void setEpg(const QString &text) { setText(m_fields.epg, text); }
    bool obscure() const { return m_obscure; }
    void setObscure(bool obscure);
    bool busy() const { return m_busy; }
    bool testFailed() const { return m_testFailed; }
    const QString &error() const { return m_error; }

    // The main button.
    Q_INVOKABLE void save();

signals:
    void setupChanged();
    void kindChanged();
    void textsChanged();
    void obscureChanged();
    void progressChanged();

protected:
    void stateChanged() override { findLine(); }

private:
    void setText(QString &field, const QString &text);
    void setProgress(bool busy, bool testFailed, const QString &error);
    void findLine();
    QCoro::Task<void> go();
    QCoro::Task<void> store(AppState *appState, QJsonObject fields);
    void close();

    bool m_guest = false;
    qint64 m_lineId = 0;
    std::optional<Subscription> m_line; // the line being edited, as it was when the form opened
    QPointer<QQuickItem> m_page;
    LineFormFields m_fields;
    bool m_obscure = true;
    bool m_busy = false;
    bool m_testFailed = false;
    QString m_error;
};

} // namespace zelto
