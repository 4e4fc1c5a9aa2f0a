#!/usr/bin/python3
# Debian has no MP4 audio encoder, so the tagger's tests build a small M4A
# file by hand: one track of one sample whose bytes stand for the audio.
#   mp4_file.py make FILE      writes the file
#   mp4_file.py audio FILE     prints the bytes the sample table points at
import struct
import sys


def atom(kind, *children):
    body = b"".join(children)
    return struct.pack(">I", 8 + len(body)) + kind + body


def full(kind, version_flags, *children):
    return atom(kind, struct.pack(">I", version_flags), *children)


MATRIX = struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)
AUDIO = bytes((i * 37 + 11) % 256 for i in range(4000))


def make(path):
    ftyp = atom(b"ftyp", b"M4A ", struct.pack(">I", 0), b"M4A mp42isom")

    def moov(chunk_offset):
        mvhd = full(b"mvhd", 0, struct.pack(">IIII", 0, 0, 1000, 500), struct.pack(">IH", 0x10000, 0x100),
                    bytes(10), MATRIX, bytes(24), struct.pack(">I", 2))
        tkhd = full(b"tkhd", 7, struct.pack(">IIIII", 0, 0, 1, 0, 500), bytes(8), struct.pack(">HHHH", 0, 0, 0x100, 0),
                    MATRIX, struct.pack(">II", 0, 0))
        mdhd = full(b"mdhd", 0, struct.pack(">IIIIHH", 0, 0, 44100, 22050, 0x55C4, 0))
        hdlr = full(b"hdlr", 0, struct.pack(">I", 0), b"soun", bytes(12), b"\0")
        mp4a = atom(b"mp4a", bytes(6), struct.pack(">H", 1), bytes(8), struct.pack(">HHHHI", 2, 16, 0, 0, 44100 << 16),
                    atom(b"free"))
        stbl = atom(b"stbl",
                    full(b"stsd", 0, struct.pack(">I", 1), mp4a),
                    full(b"stts", 0, struct.pack(">III", 1, 1, 22050)),
                    full(b"stsc", 0, struct.pack(">IIII", 1, 1, 1, 1)),
                    full(b"stsz", 0, struct.pack(">III", 0, 1, len(AUDIO))),
                    full(b"stco", 0, struct.pack(">II", 1, chunk_offset)))
        dinf = atom(b"dinf", full(b"dref", 0, struct.pack(">I", 1), full(b"url ", 1)))
        minf = atom(b"minf", full(b"smhd", 0, bytes(4)), dinf, stbl)
        return atom(b"moov", mvhd, atom(b"trak", tkhd, atom(b"mdia", mdhd, hdlr, minf)))

    size = len(ftyp) + len(moov(0))
    with open(path, "wb") as f:
        f.write(ftyp + moov(size + 8) + atom(b"mdat", AUDIO))


def find(data, path, start=0, end=None):
    end = len(data) if end is None else end
    while start + 8 <= end:
        size, kind = struct.unpack(">I4s", data[start:start + 8])
        if kind == path[0]:
            if len(path) == 1:
                return start
            return find(data, path[1:], start + 8, start + size)
        start += size
    raise SystemExit("no %s atom" % path[0].decode())


def audio(path):
    data = open(path, "rb").read()
    stbl = [b"moov", b"trak", b"mdia", b"minf", b"stbl"]
    stco = find(data, stbl + [b"stco"])
    stsz = find(data, stbl + [b"stsz"])
    offset = struct.unpack(">I", data[stco + 16:stco + 20])[0]
    length = struct.unpack(">I", data[stsz + 20:stsz + 24])[0]
    sys.stdout.buffer.write(data[offset:offset + length])


{"make": make, "audio": audio}[sys.argv[1]](sys.argv[2])
