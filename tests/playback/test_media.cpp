/*
 * Hands the tests the folder the build filled with media, made once on the first get() from the
 * path compiled in as ZELTO_TEST_MEDIA; the constructor throws unless make_test_media left its
 * "made" mark.
 */
#include "test_media.h"

#include <QFile>
#include <stdexcept>

namespace zelto::testing {

const TestMedia &TestMedia::get()
{
    static const TestMedia media;
    return media;
}

TestMedia::TestMedia() : m_folder(QStringLiteral(ZELTO_TEST_MEDIA))
{
    if (!QFile::exists(m_folder + QStringLiteral("/made")))
        throw std::runtime_error("no test media in " ZELTO_TEST_MEDIA ": build the test_media_files target");
}

} // namespace zelto::testing
