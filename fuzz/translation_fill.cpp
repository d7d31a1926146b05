// The translation table's placeholder filling on any text and values: a text without "{" is
// left as it is, and where neither the values nor nested braces could make new placeholders the
// result is what replacing each placeholder in turn gives.
//
// Input: the text (a key the table does not have stands for itself), then NUL-separated
// name and value pairs.
#include "fuzz_kit.h"
#include "settings/translations.h"

using namespace zelto;
using zelto::fuzz::check;

namespace {

// Whether a "{" opens before the last one closed ("{{a}b}"): there, a value put in by the
// replacements in turn would join the braces around it into a new placeholder, which filling
// in one pass leaves alone.
bool hasNestedBraces(const QString &text)
{
    bool open = false;
    for (const QChar c : text) {
        if (c == u'{' && open)
            return true;
        if (c == u'{' || c == u'}')
            open = c == u'{';
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    const QString key = input.text();
    L::Placeholders values;
    bool bracesInValues = false;
    while (!input.atEnd()) {
        const QString name = input.text();
        const QString value = input.text();
        values.insert(name, value);
        bracesInValues = bracesInValues || value.contains(u'{') || value.contains(u'}') || name.contains(u'{') ||
                         name.contains(u'}');
    }
    const QString text = L::t(key);
    const QString filled = L::t(key, values);
    if (!text.contains(u'{') || values.isEmpty())
        check(filled == text, "a text without placeholders stays as it is");
    if (!bracesInValues && !hasNestedBraces(text)) {
        QString expected = text;
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            expected.replace(u'{' + value.key() + u'}', value.value());
        check(filled == expected, "filling is each placeholder replaced in turn");
    }
    return 0;
}
