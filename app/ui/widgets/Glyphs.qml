pragma Singleton
import QtQuick

// The app's icons by name, each a fill and a stroke path on a 24 x 24 grid: one table for every
// Icon of the module.
QtObject {
    readonly property var byName: ({
            "volume_off": {
                "fill": "M3 9H7L12 5V19L7 15H3Z",
                "stroke": "M15.5 9.5L20.5 14.5M20.5 9.5L15.5 14.5"
            },
            "video": {
                "stroke": "M3 6H16V18H3ZM16 10.5L21 7.5V16.5L16 13.5"
            },
            "play_circle": {
                "stroke": "M12 3A9 9 0 1 1 12 21A9 9 0 1 1 12 3Z",
                "fill": "M10 8.2L16 12L10 15.8Z"
            },
            "check_circle": {
                "stroke": "M12 3A9 9 0 1 1 12 21A9 9 0 1 1 12 3ZM8 12.3L11 15.2L16.2 9.4"
            },
            "home": {
                "stroke": "M3 11L12 3L21 11M5 9.5V21H10V15H14V21H19V9.5"
            },
            "home_filled": {
                "fill": "M12 3L2 12H5V21H10V15H14V21H19V12H22Z"
            },
            "live": {
                "stroke": "M3 7H21V19H3ZM8 3L12 7L16 3"
            },
            "live_filled": {
                "fill": "M3 7H21V19H3Z",
                "stroke": "M8 3L12 7L16 3"
            },
            "movie": {
                "stroke": "M4 6H20V19H4ZM4 10H20M8 6L10 10M13 6L15 10"
            },
            "movie_filled": {
                "fill": "M4 10H20V19H4Z",
                "stroke": "M4 6H20V10H4ZM8 6L10 10M13 6L15 10"
            },
            "collection": {
                "stroke": "M7 4H21V16H7ZM3 8V20H17M12 7.5V12.5L16 10Z"
            },
            "collection_filled": {
                "fill": "M7 4H21V16H7Z",
                "stroke": "M3 8V20H17"
            },
            "person": {
                "stroke": "M12 4A4 4 0 1 1 12 12A4 4 0 1 1 12 4ZM4 21C4 16.5 7.5 14 12 14C16.5 14 20 16.5 20 21Z"
            },
            "person_filled": {
                "fill": "M12 4A4 4 0 1 1 12 12A4 4 0 1 1 12 4ZM4 21C4 16.5 7.5 14 12 14C16.5 14 20 16.5 20 21Z"
            },
            "wrench": {
                "fill": "M14.5 2.5A5 5 0 0 0 9.8 9.2L2.5 16.5L7.5 21.5L14.8 14.2A5 5 0 0 0 21.5 9.5L18 13L11 6Z"
            },
            "wifi_off": {
                "stroke": "M2 8.5C7.5 3.8 16.5 3.8 22 8.5M5 12C9 8.7 15 8.7 19 12M8.5 15.5C10.5 14 13.5 14 15.5 15.5M3 3L21 21",
                "fill": "M12 18.5A1.5 1.5 0 1 1 12 21.5A1.5 1.5 0 1 1 12 18.5Z"
            },
            "chevron_right": {
                "stroke": "M9 6L15 12L9 18"
            },
            "system_update": {
                "stroke": "M7 2.5H17V21.5H7ZM12 7V14.5M9 11.5L12 14.5L15 11.5M10.5 18.5H13.5"
            },
            "download": {
                "stroke": "M12 4V15M7.5 10.5L12 15L16.5 10.5M5 19.5H19"
            },
            "skip": {
                "fill": "M5 5.5L14.5 12L5 18.5Z",
                "stroke": "M18 5.5V18.5"
            },
            "chevron_down": {
                "stroke": "M6 9L12 15L18 9"
            },
            "arrow_back": {
                "stroke": "M20 12H4M10 6L4 12L10 18"
            },
            "lock": {
                "stroke": "M6 11H18V21H6ZM8.5 11V7.5A3.5 3.5 0 0 1 15.5 7.5V11"
            },
            "eye": {
                "stroke": "M2 12C4.5 7.2 8 5 12 5C16 5 19.5 7.2 22 12C19.5 16.8 16 19 12 19C8 19 4.5 16.8 2 12ZM12 9A3 3 0 1 1 12 15A3 3 0 1 1 12 9Z"
            },
            "eye_off": {
                "stroke": "M2 12C4.5 7.2 8 5 12 5C16 5 19.5 7.2 22 12C19.5 16.8 16 19 12 19C8 19 4.5 16.8 2 12ZM12 9A3 3 0 1 1 12 15A3 3 0 1 1 12 9ZM3 3L21 21"
            },
            "shield": {
                "stroke": "M12 3L20 6V11C20 16 16.5 19.5 12 21C7.5 19.5 4 16 4 11V6ZM8.5 12L11 14.5L15.5 10"
            },
            "mail": {
                "stroke": "M3 6H21V18H3ZM3 7L12 13L21 7"
            },
            "person_add": {
                "stroke": "M10 4A4 4 0 1 1 10 12A4 4 0 1 1 10 4ZM2 21C2 16.5 5.5 14 10 14C11.8 14 13.4 14.4 14.6 15.1M19 14V22M15 18H23"
            },
            "history": {
                "stroke": "M4.5 13A7.5 7.5 0 1 0 6.5 6.8M4 3.5V7.5H8M12 8V12L15 14"
            },
            "swap": {
                "stroke": "M4 8H18M14 4L18 8L14 12M20 16H6M10 12L6 16L10 20"
            },
            "edit": {
                "stroke": "M4 20H8L19 9L15 5L4 16ZM13 7L17 11"
            },
            "check": {
                "stroke": "M5 12.5L10 17.5L19 7"
            },
            "add": {
                "stroke": "M12 5V19M5 12H19"
            },
            "backspace": {
                "stroke": "M8 5H21V19H8L2 12ZM11 9L17 15M17 9L11 15"
            },
            "tv": {
                "stroke": "M3 5H21V17H3ZM8 21H16M12 17V21"
            },
            "play": {
                "fill": "M7 4L20 12L7 20Z"
            },
            "close": {
                "stroke": "M6 6L18 18M18 6L6 18"
            },
            "replay": {
                "stroke": "M5 12A7 7 0 1 0 12 5H8.5M11 2L8 5L11 8"
            },
            "refresh": {
                "stroke": "M19 12A7 7 0 1 1 16.9 7M19 3.5V7.5H15"
            },
            "open_outside": {
                "stroke": "M14 4H20V10M20 4L11 13M18 14V20H4V6H10"
            },
            "dns": {
                "stroke": "M4 4H20V10H4ZM4 14H20V20H4ZM7.5 7H8.5M7.5 17H8.5"
            },
            "playlist_play": {
                "stroke": "M3 6H15M3 11H15M3 16H9",
                "fill": "M14 13L21 17L14 21Z"
            },
            "router": {
                "stroke": "M3 14H21V20H3ZM7 17H8M11 17H12M16 14V9M12.5 7A5 5 0 0 1 19.5 7M14.5 9A2.5 2.5 0 0 1 17.5 9"
            },
            "delete": {
                "stroke": "M5 7H19M10 4H14M7 7L8 20H16L17 7M10 11V16M14 11V16"
            },
            "login": {
                "stroke": "M14 4H19V20H14M3 12H14M10 8L14 12L10 16"
            },
            "playlist_add": {
                "stroke": "M3 6H15M3 11H15M3 16H10M17 13V21M13 17H21"
            },
            "volume": {
                "fill": "M3 9H7L12 5V19L7 15H3Z",
                "stroke": "M15.5 9A4 4 0 0 1 15.5 15M18 6.5A7.5 7.5 0 0 1 18 17.5"
            },
            "pause": {
                "fill": "M6 4H10V20H6ZM14 4H18V20H14Z"
            },
            "forward": {
                "stroke": "M19 12A7 7 0 1 1 12 5H15.5M13 2L16 5L13 8"
            },
            "skip_previous": {
                "fill": "M19 5.5L9.5 12L19 18.5Z",
                "stroke": "M6 6V18"
            },
            "list": {
                "stroke": "M8 6H20M8 12H20M8 18H20M4 6H4.01M4 12H4.01M4 18H4.01"
            },
            "subtitles": {
                "stroke": "M3 5H21V19H3ZM6 11H9M11 11H18M6 15H14M16 15H18"
            },
            "tune": {
                "stroke": "M4 6H13M17 6H20M4 12H7M11 12H20M4 18H15M19 18H20M15 4V8M9 10V14M17 16V20"
            },
            "fullscreen": {
                "stroke": "M4 9V4H9M15 4H20V9M20 15V20H15M9 20H4V15"
            },
            "fullscreen_exit": {
                "stroke": "M9 4V9H4M20 9H15V4M15 20V15H20M4 15H9V20"
            },
            "equalizer": {
                "fill": "M5 10H8V20H5ZM10.5 4H13.5V20H10.5ZM16 13H19V20H16Z"
            },
            "category": {
                "stroke": "M4 4H10V10H4ZM14 4H20V10H14ZM4 14H10V20H4ZM14 14H20V20H14Z"
            },
            "search": {
                "stroke": "M10.5 4A6.5 6.5 0 1 1 10.5 17A6.5 6.5 0 1 1 10.5 4ZM15.5 15.5L20 20"
            },
            "grid": {
                "stroke": "M4 4H10V10H4ZM14 4H20V10H14ZM4 14H10V20H4ZM14 14H20V20H14Z"
            },
            "star": {
                "fill": "M12 3L14.7 8.6L21 9.4L16.4 13.7L17.6 20L12 17L6.4 20L7.6 13.7L3 9.4L9.3 8.6Z"
            },
            "star_outline": {
                "stroke": "M12 3L14.7 8.6L21 9.4L16.4 13.7L17.6 20L12 17L6.4 20L7.6 13.7L3 9.4L9.3 8.6Z"
            },
            "error": {
                "stroke": "M12 3A9 9 0 1 1 12 21A9 9 0 1 1 12 3ZM12 7.5V13",
                "fill": "M12 15.3A1.3 1.3 0 1 1 12 17.9A1.3 1.3 0 1 1 12 15.3Z"
            },
            "delete_forever": {
                "stroke": "M4 7H20M9 7V4H15V7M6 7L7 20H17L18 7M9.5 11.5L14.5 16.5M14.5 11.5L9.5 16.5"
            },
            "tune": {
                "stroke": "M4 7H14M18 7H20M4 17H6M10 17H20M14 4.5V9.5M10 14.5V19.5"
            },
            "language": {
                "stroke": "M12 3A9 9 0 1 1 12 21A9 9 0 1 1 12 3ZM3 12H21M12 3C9 6 9 18 12 21M12 3C15 6 15 18 12 21"
            },
            "document": {
                "stroke": "M6 3H14L19 8V21H6ZM14 3V8H19M9 13H16M9 17H16"
            },
            "support": {
                "stroke": "M5 13V11A7 7 0 0 1 19 11V13M5 13H7V18H5ZM19 13H17V18H19ZM19 18C19 20 17 21 13 21"
            },
            "logout": {
                "stroke": "M10 4H5V20H10M15 8L19 12L15 16M19 12H9"
            },
            "verified": {
                "stroke": "M12 3L14.5 5L18 5L18.5 8.5L21 11L19 14L19 17.5L15.5 18.5L12 21L8.5 18.5L5 17.5L5 14L3 11L5.5 8.5L6 5L9.5 5ZM8.5 12L11 14.5L15.5 9.5"
            }
        })
}
