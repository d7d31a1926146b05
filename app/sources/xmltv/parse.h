#pragma once

#include "sources/xmltv/xmltv_guide.h"
#include "sources/xmltv/xmltv_scanner.h"

#include <QByteArray>
#include <QSet>

namespace zelto {

// Reads a guide document: gzip data (told by its first bytes, whatever the server said) is
// inflated piece by piece up to maxInflated bytes, plain text is read where it lies. Keeps the
// entries of the wanted channels (every channel when the set is empty) that overlap the window.
// Fails with XmltvGzipError on damaged, cut-off or oversized gzip data.
XmltvGuide parseXmltv(const QByteArray &document, const QSet<QByteArray> &wanted, XmltvWindow window,
                      qint64 maxInflated);

} // namespace zelto
