"""Prints the page each open tab of Firefox's session file shows, one a line:
its title, a tab, its address. The file is a "mozLz40" header, the JSON's
size, then one LZ4 block; read here without the LZ4 library. With --front,
only the selected tab of the window in front.
Usage: firefox_session.py [--front] <recovery.jsonlz4>; no line when it cannot be read."""
import json
import struct
import sys


def lz4_block(src, size):
    out = bytearray()
    i = 0

    # A length of 15 goes on in the next bytes, each added, up to one below 255.
    def longer(length):
        nonlocal i
        while length >= 15:
            more = src[i]
            i += 1
            length += more
            if more != 255:
                break
        return length

    while i < len(src):
        token = src[i]
        i += 1
        length = longer(token >> 4)
        out += src[i:i + length]
        i += length
        if i >= len(src):
            break
        offset = src[i] | (src[i + 1] << 8)
        i += 2
        length = longer(token & 15)
        start = len(out) - offset
        for k in range(length + 4):
            out.append(out[start + k])
    return bytes(out[:size])


def main():
    front = sys.argv[1] == '--front'
    try:
        with open(sys.argv[-1], 'rb') as f:
            data = f.read()
        size = struct.unpack('<I', data[8:12])[0]
        session = json.loads(lz4_block(data[12:], size))
    except (OSError, ValueError, IndexError, struct.error):
        return
    windows = session.get('windows', [])
    if front:
        chosen = session.get('selectedWindow', 1)
        windows = windows[chosen - 1:chosen]
    for window in windows:
        tabs = window.get('tabs', [])
        if front:
            chosen = window.get('selected', 1)
            tabs = tabs[chosen - 1:chosen]
        for tab in tabs:
            entries = tab.get('entries', [])
            index = tab.get('index', len(entries))
            if 1 <= index <= len(entries):
                entry = entries[index - 1]
                print(f"{entry.get('title', '')}\t{entry.get('url', '')}")


main()
