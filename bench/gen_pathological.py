#!/usr/bin/env python3
"""Generator of the inputs a provider can send by mistake or on purpose, one shape a file.

  gen_pathological.py SHAPE MIB OUT    one input of SHAPE whose pathological part is MIB MiB
  gen_pathological.py --list           the shapes, one a line

Outputs ending in .gz are gzip-compressed at the highest level, so that a run of one byte makes
a gzip bomb of the shape (about 1,000 bytes of text for each compressed byte). The shapes begin
with the reader they are made for (m3u, xmltv, json); the JSON shapes serve every JSON reader
(panel answers, portal answers, the service's replies). The same arguments always give the same
bytes. Writing streams in pieces, so that no shape is ever whole in this program's memory.
"""
import gzip, sys

PIECE = 1 << 20
NOW = "20240301"  # the guide entries around which the bench's viewer sits


def out(path):
    raw = open(path, "wb")
    # No name and no time in the gzip header, so the bytes depend on the arguments alone.
    return gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) if path.endswith(".gz") else raw


def run(f, pattern, size):
    """size bytes of pattern repeated, written in pieces."""
    piece = pattern * (PIECE // len(pattern))
    left = size - size % len(pattern)
    while left > 0:
        chunk = piece[: min(len(piece), left)]
        f.write(chunk)
        left -= len(chunk)


def programmes(f, count):
    """count ordinary entries of channel "a", an hour each from 00:00 of the bench's day."""
    for i in range(count):
        f.write(f'<programme start="{NOW}{i:02d}0000 +0000" stop="{NOW}{i + 1:02d}0000 +0000" channel="a">'
                f"<title>Entry {i}</title><desc>Kept &amp; read</desc></programme>\n".encode())


def guide(body):
    def write(f, size):
        f.write(b'<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n<channel id="a"><display-name>A</display-name></channel>\n')
        programmes(f, 12)
        body(f, size)
    return write


# Each shape: a function that writes it with its pathological part of the given size.
SHAPES = {
    # One address line with no line end.
    "m3u-line": lambda f, n: (f.write(b"#EXTM3U\n#EXTINF:-1,Long\nhttp://host/"), run(f, b"a", n)),
    # One section title: a line without a scheme, a letter or a digit.
    "m3u-title-line": lambda f, n: (f.write(b"#EXTM3U\n"), run(f, b"=", n)),
    # One attribute value, then an ordinary address.
    "m3u-attribute": lambda f, n: (f.write(b'#EXTM3U\n#EXTINF:-1 tvg-logo="'), run(f, b"a", n),
                                   f.write(b'",Name\nhttp://host/1.ts\n')),
    # One name, then an ordinary address.
    "m3u-name": lambda f, n: (f.write(b"#EXTM3U\n#EXTINF:-1,"), run(f, b"a", n), f.write(b"\nhttp://host/1.ts\n")),
    # A quote that never closes.
    "m3u-quote": lambda f, n: (f.write(b'#EXTM3U\n#EXTINF:-1 tvg-name="'), run(f, b"a", n)),
    # Keys without values, each an equals sign the attribute reader tries.
    "m3u-equals": lambda f, n: (f.write(b"#EXTM3U\n#EXTINF:-1 "), run(f, b"a=", n)),
    # Nothing but line ends.
    "m3u-line-ends": lambda f, n: run(f, b"\r\n", n),
    # Blank lines of white space and section titles, which make no entry either.
    "m3u-blank-lines": lambda f, n: (f.write(b"#EXTM3U\n"), run(f, b" \n\t\n== News ==\n", n)),
    # The shortest entries there are: every byte makes records.
    "m3u-entries": lambda f, n: (f.write(b"#EXTM3U\n"), run(f, b"#EXTINF:-1,a\nb\n", n)),
    # An entry that never closes after twelve ordinary ones: its title runs to the end.
    "xmltv-unclosed": guide(lambda f, n: (
        f.write(f'<programme start="{NOW}120000 +0000" stop="{NOW}130000 +0000" channel="a"><title>'.encode()),
        run(f, b"x", n))),
    # One entry that closes, past any sane size, then an ordinary one.
    "xmltv-title": guide(lambda f, n: (
        f.write(f'<programme start="{NOW}120000 +0000" stop="{NOW}130000 +0000" channel="a"><title>'.encode()),
        run(f, b"x", n), f.write(b"</title></programme>\n"), programmes(f, 14))),
    # A start tag that never ends.
    "xmltv-start-tag": guide(lambda f, n: (f.write(b'<programme channel="a" '), run(f, b" ", n))),
    # Start tags one after the other, none of them ended.
    "xmltv-opens": guide(lambda f, n: run(f, b"<programme ", n)),
    # Elements nested without end.
    "xmltv-nesting": guide(lambda f, n: run(f, b"<a>", n)),
    # The shortest entries there are, of one channel: every byte makes records.
    "xmltv-entries": guide(lambda f, n: run(
        f, f'<programme start="{NOW}010000" stop="{NOW}020000" channel="a"></programme>'.encode(), n)),
    # One text value.
    "json-string": lambda f, n: (f.write(b'[{"stream_id":1,"id":1,"name":"'), run(f, b"a", n), f.write(b'"}]')),
    # A text that never closes.
    "json-unclosed": lambda f, n: (f.write(b'[{"stream_id":1,"name":"'), run(f, b"a", n)),
    # Arrays nested without end.
    "json-nesting": lambda f, n: run(f, b"[", n),
    # The smallest values there are, in one array.
    "json-values": lambda f, n: (f.write(b"["), run(f, b"0,", n), f.write(b"0]")),
    # The smallest rows there are: objects without members.
    "json-objects": lambda f, n: (f.write(b"["), run(f, b"{},", n), f.write(b"{}]")),
    # One object with a member for every few bytes.
    "json-members": lambda f, n: (f.write(b"{"), run(f, b'"k":0,', n), f.write(b'"k":0}')),
    # Malformed UTF-8 in a text, which the reader repairs.
    "json-malformed": lambda f, n: (f.write(b'[{"stream_id":1,"id":1,"name":"'), run(f, b"\xff", n),
                                    f.write(b'"}]')),
}

if __name__ == "__main__":
    args = sys.argv[1:]
    if args == ["--list"]:
        print("\n".join(SHAPES))
    elif len(args) == 3 and args[0] in SHAPES:
        with out(args[2]) as f:
            SHAPES[args[0]](f, int(float(args[1]) * (1 << 20)))
    else:
        sys.exit(__doc__)
