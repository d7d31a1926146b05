/*
 * Serves the fake service's screen slots: each line of an account allows a number of concurrent
 * screens, and devices claim, renew or release one by token. The POST /screen route finds the
 * line's screen count with screensOf, then dispatches on op to claimSlot or a release. Claims live
 * in m_claims in the order they were taken, so the first entry for a line is its oldest; a full
 * line answers through busy, which lists the other holders.
 */
#include "fake_service.h"

#include "fake_service_replies.h"

#include <QJsonDocument>

namespace zelto::testing {

using namespace service_reply;

void FakeService::routeSlots()
{
    onProfile("POST", "/screen", [this](const RecordedRequest &request, Account &account, Profile &profile) {
        return screen(request, account, profile);
    });
}

// A found line without a screens field counts as one screen; a line the account does not have
// gives zero.
int FakeService::screensOf(const Account &account, qint64 lineId) const
{
    for (const QJsonValue &line : account.lines)
        if (line.toObject().value("id").toInteger() == lineId)
            return line.toObject().value("screens").toInt(1);
    return 0;
}

ScriptedReply FakeService::screen(const RecordedRequest &request, Account &account, Profile &profile)
{
    const QJsonObject fields = body(request);
    const qint64 lineId = fields.value("sub").toInteger();
    const int screens = screensOf(account, lineId);
    // Zero is the only not-found signal, so a line whose screens field is 0 is refused with 404 as
    // well.
    if (screens == 0)
        return refuse(404, "not_found", "Hat bulunamadı");
    const ScreenClaim claim{lineId, fields.value("token").toString(), profile.record.value("name").toString(),
                            fields.value("device").toString(), fields.value("title").toString()};
    const QString op = fields.value("op").toString();
    if (op == "release") {
        // Removes only the caller's own claim on that line, and answers ok even when none was
        // held.
        m_claims.removeIf([&](const ScreenClaim &held) { return held.lineId == lineId && held.token == claim.token; });
        return ok();
    }
    if (op == "claim")
        return claimSlot(claim, screens, fields.value("force").toBool());
    // A heartbeat renews like a claim but never pushes another device out.
    if (op == "beat")
        return claimSlot(claim, screens, false);
    return refuse(422, "invalid", "İşlem geçersiz");
}

// A device that holds its slot keeps it; a free slot is taken; a forced claim takes the oldest
// slot of another device.
ScriptedReply FakeService::claimSlot(const ScreenClaim &claim, int screens, bool force)
{
    // Counts the other devices on the line; meeting the caller's token instead overwrites that
    // entry in place, updating profile, device and title while keeping its position and so its
    // age.
    int others = 0;
    for (ScreenClaim &held : m_claims) {
        if (held.lineId != claim.lineId)
            continue;
        if (held.token == claim.token) {
            held = claim;
            return ok();
        }
        ++others;
    }
    if (others >= screens && !force)
        return busy(claim.lineId, claim.token, screens);
    // With force on a full line, e.g. screens 2 and two other holders, the line's first entry in
    // m_claims is erased and its token sent through screenKicked before the new claim is appended
    // at the end.
    if (others >= screens) {
        const auto oldest = std::find_if(m_claims.begin(), m_claims.end(),
                                         [&](const ScreenClaim &held) { return held.lineId == claim.lineId; });
        const QString kicked = oldest->token;
        m_claims.erase(oldest);
        emit screenKicked(claim.lineId, kicked);
    }
    m_claims.append(claim);
    return ok();
}

// Lists the line's holders other than the caller with profile, device and title, in a 409 reply
// that also carries the screen count.
ScriptedReply FakeService::busy(qint64 lineId, const QString &token, int screens) const
{
    QJsonArray streams;
    for (const ScreenClaim &held : m_claims)
        if (held.lineId == lineId && held.token != token)
            streams.append(QJsonObject{{"profile", held.profile}, {"device", held.device}, {"title", held.title}});
    const QJsonObject fields{{"ok", false},
                             {"error", "busy"},
                             {"message", "Tüm ekranlar kullanımda"},
                             {"busy", streams},
                             {"screens", screens}};
    return ScriptedReply::json(QJsonDocument(fields).toJson(QJsonDocument::Compact), 409);
}

} // namespace zelto::testing
