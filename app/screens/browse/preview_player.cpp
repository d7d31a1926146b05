/*
 * Creates preview players through a replaceable factory held in a function-local static; while the
 * factory is empty, the libmpv player is built.
 */
#include "screens/browse/preview_player.h"

#include "screens/browse/mpv_preview_player.h"

namespace zelto {

namespace {

PreviewPlayer::Factory &factory()
{
    static PreviewPlayer::Factory made;
    return made;
}

} // namespace

std::unique_ptr<PreviewPlayer> PreviewPlayer::create(bool hardwareDecoding)
{
    if (factory())
        return factory()(hardwareDecoding);
    return std::make_unique<MpvPreviewPlayer>(hardwareDecoding);
}

void PreviewPlayer::setFactory(Factory made)
{
    factory() = std::move(made);
}

} // namespace zelto
