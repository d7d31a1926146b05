/*
 * Makes each run's credentials from the system random generator. typeable() draws each character
 * from a fixed alphabet of letters and digits, hex() turns that many random bytes into lower-case
 * hex at two characters per byte, and generate() combines them into tokens, passwords, a PIN and a
 * MAC address whose last three bytes are random.
 */
#include "demo_credentials.h"

#include <QRandomGenerator>

namespace zelto::demo {

namespace {

// Lower-case letters and digits without the ones that are easily mistaken (0 o 1 l).
QString typeable(int length)
{
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
    QString out;
    for (int i = 0; i < length; ++i)
        out += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return out;
}

QString hex(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    for (char &byte : random)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(random.toHex());
}

} // namespace

DemoCredentials DemoCredentials::generate()
{
    DemoCredentials credentials;
    credentials.accessToken = QStringLiteral("zt_") + hex(6) + u'.' + hex(20);
    credentials.password = typeable(8);
    // bounded(1000, 10000) leaves out the upper bound, so the PIN is always four digits, 1000 to
    // 9999.
    credentials.pin = QString::number(QRandomGenerator::system()->bounded(1000, 10000));
    credentials.realtimeToken = hex(16);
    credentials.panelPassword = typeable(10);
    credentials.playlistPassword = typeable(10);
    // 00:1A:79 is the prefix of MAG boxes.
    const QString tail = hex(3).toUpper();
    // hex(3) gives six characters, which are split into three upper-case pairs, one per byte.
    credentials.mac = QStringLiteral("00:1A:79:%1:%2:%3").arg(tail.mid(0, 2), tail.mid(2, 2), tail.mid(4, 2));
    credentials.portalPassword = typeable(10);
    return credentials;
}

} // namespace zelto::demo
