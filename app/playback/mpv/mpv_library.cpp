// libmpv is loaded with the first player, not with the program: it and the libraries it brings
// cost some 40 MiB and close to half a second of processor time, while at the sign-in screen
// nothing plays yet. The functions of its API that the player layer calls are defined here under
// their own names and go on to the loaded library.
#include <QLibrary>
#include <QtDebug>

#include <mpv/client.h>
#include <mpv/render.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr unsigned long majorOf(unsigned long version)
{
    return version >> 16;
}

// libmpv.so.2 for the API 2.x the player layer is written against, loaded once for the process.
// When it is missing or of another major version nothing can be played, which is said once.
class MpvLibrary
{
public:
    MpvLibrary() : m_file(QStringLiteral("mpv"), int(majorOf(MPV_CLIENT_API_VERSION)))
    {
        m_file.setLoadHints(QLibrary::PreventUnloadHint);
        using Version = unsigned long (*)();
        const auto version =
            m_file.load() ? reinterpret_cast<Version>(m_file.resolve("mpv_client_api_version")) : nullptr;
        m_ready = version && majorOf(version()) == majorOf(MPV_CLIENT_API_VERSION);
        if (!m_ready)
            qWarning("the player library is missing or of another version: nothing can be played");
    }

    static MpvLibrary &instance()
    {
        static MpvLibrary library;
        return library;
    }

    bool ready() const { return m_ready; }
    // A function of the library; null when it is not loaded.
    QFunctionPointer resolve(const char *name) { return m_ready ? m_file.resolve(name) : nullptr; }

private:
    QLibrary m_file;
    bool m_ready = false;
};

} // namespace

// The function of the same name in the loaded library, looked up once. Every function but
// mpv_create is reached only with a core that mpv_create made, so only there can the library be
// missing.
#define ZELTO_MPV_FORWARD(name)                                                                                        \
    static const auto real = reinterpret_cast<decltype(&name)>(MpvLibrary::instance().resolve(#name))

extern "C" {

mpv_handle *mpv_create(void)
{
    if (!MpvLibrary::instance().ready())
        return nullptr;
    ZELTO_MPV_FORWARD(mpv_create);
    return real();
}

int mpv_initialize(mpv_handle *ctx)
{
    ZELTO_MPV_FORWARD(mpv_initialize);
    return real(ctx);
}

void mpv_terminate_destroy(mpv_handle *ctx)
{
    ZELTO_MPV_FORWARD(mpv_terminate_destroy);
    real(ctx);
}

const char *mpv_error_string(int error)
{
    ZELTO_MPV_FORWARD(mpv_error_string);
    return real(error);
}

int mpv_set_option(mpv_handle *ctx, const char *name, mpv_format format, void *data)
{
    ZELTO_MPV_FORWARD(mpv_set_option);
    return real(ctx, name, format, data);
}

int mpv_request_log_messages(mpv_handle *ctx, const char *min_level)
{
    ZELTO_MPV_FORWARD(mpv_request_log_messages);
    return real(ctx, min_level);
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d)
{
    ZELTO_MPV_FORWARD(mpv_set_wakeup_callback);
    real(ctx, cb, d);
}

mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout)
{
    ZELTO_MPV_FORWARD(mpv_wait_event);
    return real(ctx, timeout);
}

int mpv_command_node_async(mpv_handle *ctx, uint64_t reply_userdata, mpv_node *args)
{
    ZELTO_MPV_FORWARD(mpv_command_node_async);
    return real(ctx, reply_userdata, args);
}

int mpv_set_property_async(mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format, void *data)
{
    ZELTO_MPV_FORWARD(mpv_set_property_async);
    return real(ctx, reply_userdata, name, format, data);
}

int mpv_get_property_async(mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format)
{
    ZELTO_MPV_FORWARD(mpv_get_property_async);
    return real(ctx, reply_userdata, name, format);
}

int mpv_observe_property(mpv_handle *mpv, uint64_t reply_userdata, const char *name, mpv_format format)
{
    ZELTO_MPV_FORWARD(mpv_observe_property);
    return real(mpv, reply_userdata, name, format);
}

int mpv_unobserve_property(mpv_handle *mpv, uint64_t registered_reply_userdata)
{
    ZELTO_MPV_FORWARD(mpv_unobserve_property);
    return real(mpv, registered_reply_userdata);
}

int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params)
{
    ZELTO_MPV_FORWARD(mpv_render_context_create);
    return real(res, mpv, params);
}

void mpv_render_context_set_update_callback(mpv_render_context *ctx, mpv_render_update_fn callback, void *callback_ctx)
{
    ZELTO_MPV_FORWARD(mpv_render_context_set_update_callback);
    real(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context *ctx)
{
    ZELTO_MPV_FORWARD(mpv_render_context_update);
    return real(ctx);
}

int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params)
{
    ZELTO_MPV_FORWARD(mpv_render_context_render);
    return real(ctx, params);
}

void mpv_render_context_free(mpv_render_context *ctx)
{
    ZELTO_MPV_FORWARD(mpv_render_context_free);
    real(ctx);
}

// ffmpeg's, loaded with libmpv.
void av_log_set_level(int level)
{
    ZELTO_MPV_FORWARD(av_log_set_level);
    real(level);
}

} // extern "C"
