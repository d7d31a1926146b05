#include "common/printers.h"
#include "support/log_redaction.h"

#include <gtest/gtest.h>

using zelto::redactSecrets;

TEST(LogRedaction, RemovesCredentials)
{
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"GET http://p.tv/player_api.php?username=joe&password=s3cr%26t&action=x",
         "GET http://p.tv/player_api.php?username=***&password=***&action=x"},
        {"open http://p.tv:8080/live/joe/pw/123.ts", "open http://p.tv:8080/live/***/***/123.ts"},
        {"open http://p.tv/movie/joe/pw/9.mkv", "open http://p.tv/movie/***/***/9.mkv"},
        {"open http://p.tv/series/joe/pw/77.mp4 now", "open http://p.tv/series/***/***/77.mp4 now"},
        {"open http://p.tv:80/joe/pw/123.ts", "open http://p.tv:80/***/***/123.ts"},
        {"open http://p.tv/joe/pw/123", "open http://p.tv/***/***/123"},
        {"portal mac=00:1A:79:AB:CD:EF ok", "portal mac=*** ok"},
        {"Cookie: 00:1a:79:ab:cd:ef", "Cookie: **:**:**:**:**:**"},
        {"Authorization: Bearer ab_0123456789ab.cdef", "Authorization: Bearer ***"},
        // Keys that end in a credential word, as a portal's links and libmpv's lines carry them.
        {"mpv[ffmpeg] http: HTTP error 403 for http://p.tv/play/live.php?stream=5&extension=ts&play_token=Zk4x9",
         "mpv[ffmpeg] http: HTTP error 403 for http://p.tv/play/live.php?stream=5&extension=ts&play_token=***"},
        {"a?PLAY_TOKEN=Zk4x9&stb_mac=00%3A1A&user_password=pw&X-Auth-Token=t1 end",
         "a?PLAY_TOKEN=***&stb_mac=***&user_password=***&X-Auth-Token=*** end"},
        {"refresh_token=rt-1 access.token=at-2 parental_pin=1234",
         "refresh_token=*** access.token=*** parental_pin=***"},
        {"tokenizer=on passwords_seen=2", "tokenizer=on passwords_seen=2"},
        {"plain line with /a/b/c path", "plain line with /a/b/c path"},
        {"https://host/images/poster.jpg", "https://host/images/poster.jpg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(redactSecrets(c.in), c.out) << c.in.toStdString();
}
