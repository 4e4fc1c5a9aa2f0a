#!/usr/bin/python3
# Prints the tags of audio files as the formats' own tools and mutagen read
# them, never through TagLib: one line per tag kind a file holds, such as
#   Vorbis album=A artist=B comment=C genre=D title=E track=3 year=1999
# Fields are named alike for every kind and sorted; absent ones are left out.
import subprocess
import sys

import mutagen.apev2
import mutagen.id3
import mutagen.mp4
import mutagen.oggopus
import mutagen.oggspeex

# Gain tools' fields: ReplayGain in Vorbis comments, ID3 TXXX frames and MP4
# freeform atoms alike, R128 gains in Opus comments.
GAIN = {"REPLAYGAIN_TRACK_GAIN": "replaygain_track_gain", "R128_TRACK_GAIN": "r128_track_gain"}
XIPH = {"TITLE": "title", "ARTIST": "artist", "ALBUM": "album", "DATE": "year",
        "TRACKNUMBER": "track", "GENRE": "genre", "COMMENT": "comment", **GAIN}
MP4_FREEFORM = "----:com.apple.iTunes:"
APE = {"TITLE": "title", "ARTIST": "artist", "ALBUM": "album", "YEAR": "year",
       "TRACK": "track", "GENRE": "genre", "COMMENT": "comment"}
ID3 = {"TIT2": "title", "TPE1": "artist", "TALB": "album", "TYER": "year",
       "TRCK": "track", "TCON": "genre", "COMM": "comment"}
MP4 = {"\xa9nam": "title", "\xa9ART": "artist", "\xa9alb": "album", "\xa9day": "year",
       "trkn": "track", "\xa9gen": "genre", "\xa9cmt": "comment"}


def line(kind, fields):
    return " ".join([kind] + ["%s=%s" % item for item in sorted(fields.items())])


def key_value_lines(text, names):
    fields = {}
    for entry in text.splitlines():
        key, _, value = entry.partition("=")
        if key.upper() in names:
            fields[names[key.upper()]] = value
    return fields


def id3v1(path):
    with open(path, "rb") as f:
        f.seek(-128, 2)
        block = f.read(128)
    if block[:3] != b"TAG":
        return None
    text = lambda a, b: block[a:b].split(b"\0")[0].decode("latin-1").rstrip(" ")
    fields = {"title": text(3, 33), "artist": text(33, 63), "album": text(63, 93),
              "year": text(93, 97), "comment": text(97, 125)}
    if block[125] == 0 and block[126]:
        fields["track"] = str(block[126])
    if block[127] != 255:
        fields["genre"] = "#%d" % block[127]
    return {k: v for k, v in fields.items() if v}


def describe(path):
    lines = []
    ext = path.rsplit(".", 1)[-1].lower()
    if ext == "flac":
        out = subprocess.run(["metaflac", "--export-tags-to=-", path], capture_output=True, check=True)
        lines.append(line("Vorbis", key_value_lines(out.stdout.decode(), XIPH)))
    elif ext == "ogg":
        out = subprocess.run(["vorbiscomment", "-l", path], capture_output=True, check=True)
        lines.append(line("Vorbis", key_value_lines(out.stdout.decode(), XIPH)))
    elif ext == "spx":
        tags = mutagen.oggspeex.OggSpeex(path).tags
        lines.append(line("Vorbis", {XIPH[k.upper()]: v for k, v in tags if k.upper() in XIPH}))
    elif ext == "opus":
        tags = mutagen.oggopus.OggOpus(path).tags
        lines.append(line("Vorbis", {XIPH[k.upper()]: v for k, v in tags if k.upper() in XIPH}))
    elif ext in ("mp3", "mp2"):
        try:
            tags = mutagen.id3.ID3(path, translate=False)
            fields = {ID3[f.FrameID]: str(f) for f in tags.values() if f.FrameID in ID3}
            fields.update({GAIN[f.desc.upper()]: str(f) for f in tags.getall("TXXX") if f.desc.upper() in GAIN})
            lines.append(line("ID3v2.%d" % tags.version[1], fields))
        except mutagen.id3.ID3NoHeaderError:
            pass
        v1 = id3v1(path)
        if v1 is not None:
            lines.append(line("ID3v1", v1))
    elif ext in ("m4a", "mp4"):
        tags = mutagen.mp4.MP4(path).tags or {}
        fields = {}
        for key, values in tags.items():
            if key in MP4:
                value = values[0]
                fields[MP4[key]] = str(value[0] if isinstance(value, tuple) else value)
            elif key.startswith(MP4_FREEFORM) and key[len(MP4_FREEFORM):].upper() in GAIN:
                fields[GAIN[key[len(MP4_FREEFORM):].upper()]] = bytes(values[0]).decode()
        lines.append(line("MP4", fields))
    else:
        # MusePack, WavPack, Monkey's Audio, and what --nocheck tags.
        tags = mutagen.apev2.APEv2(path)
        lines.append(line("APEv2", {APE[k.upper()]: str(v) for k, v in tags.items() if k.upper() in APE}))
        v1 = id3v1(path)
        if v1 is not None:
            lines.append(line("ID3v1", v1))
    return lines


for name in sys.argv[1:]:
    for text in describe(name):
        print(text)
